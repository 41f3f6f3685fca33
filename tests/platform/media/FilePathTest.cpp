/*
 * Builds small folder trees in the temporary directory and checks that ResolvePath turns a wrongly
 * cased path into the spelling on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/media/FilePath.h"

namespace fs = std::filesystem;

TEST(FilePath, LowerCasePathsFindTheFilesOnACaseSensitiveDisk) {
    auto root = fs::temp_directory_path() / "brindlewick_filepath_test";
    // Clears what a run that stopped early may have left, since the folder name is fixed.
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Images");
    std::ofstream(root / "Data" / "Images" / "gear.png") << "x";
    const auto base = root.string() + "/";

    EXPECT_EQ(ResolvePath(base + "data/images/gear.png"), base + "Data/Images/gear.png");
    EXPECT_EQ(ResolvePath(base + "DATA/IMAGES/GEAR.PNG"), base + "Data/Images/gear.png");
    EXPECT_EQ(ResolvePath(base + "Data/Images/gear.png"), base + "Data/Images/gear.png");
    // Nothing to find: the path comes back as it was and opening it fails as usual.
    EXPECT_EQ(ResolvePath(base + "data/images/missing.png"), base + "data/images/missing.png");
    fs::remove_all(root);
}

TEST(FilePath, RelativePathsResolveFromTheCurrentFolder) {
    auto root = fs::temp_directory_path() / "brindlewick_filepath_rel";
    fs::remove_all(root);
    fs::create_directories(root / "Data");
    std::ofstream(root / "Data" / "tarnhollow.png") << "x";
    auto previous = fs::current_path();
    fs::current_path(root);
    EXPECT_EQ(ResolvePath("data/TARNHOLLOW.png"), "Data/tarnhollow.png");
    // The current folder belongs to the whole process, so it is put back before the tree goes and
    // other tests run. EXPECT does not leave the function, so a mismatch above still gets here.
    fs::current_path(previous);
    fs::remove_all(root);
}
