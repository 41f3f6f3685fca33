/*
 * Loads window icons from files and tries them on the backend's window. The generated icon must
 * load at size 64 and be accepted, while a missing, undecodable, oversized or unnamed file must
 * leave an icon that is not loaded and that ApplyTo turns down. The first test skips itself when
 * the generated data is absent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/PngFixture.h"
#include "platform/video/RealDisplayTest.h"
#include "platform/video/TWindowIcon.h"

namespace {

const std::string kGeneratedIcon = std::string(BRINDLEWICK_DATA_DIR) + "/" + TWindowIcon::PATH;

class WindowIconTest : public RealDisplayTest {};

TEST_F(WindowIconTest, TheGeneratedIconGoesOnTheWindow) {
    if (!std::filesystem::exists(kGeneratedIcon)) {
        GTEST_SKIP() << "no generated data at " << kGeneratedIcon;
    }
    const TWindowIcon icon(kGeneratedIcon);
    ASSERT_TRUE(icon.Loaded());
    EXPECT_EQ(icon.Size(), 64);
    EXPECT_TRUE(icon.ApplyTo(backend->Window()));
}

TEST_F(WindowIconTest, ABadOrMissingFileMeansNoIcon) {
    TempFolder folder("brindlewick_window_icon");
    { std::ofstream(folder.File("noise.png")) << "not a picture at all"; }
    ASSERT_TRUE(WritePng(folder.File("good.png"), 2, 2, std::vector<uint32_t>(4, 0xff00ff00u)));
    // A fine picture, but no icon: the window system would take 4 MB for it.
    ASSERT_TRUE(WritePlainPng(folder.File("huge.png"), 1024, 1024));
    for (const std::string& path : {folder.File("missing.png"), folder.File("noise.png"),
                                    folder.File("huge.png"), std::string()}) {
        const TWindowIcon icon(path);
        EXPECT_FALSE(icon.Loaded()) << path;
        EXPECT_FALSE(icon.ApplyTo(backend->Window())) << path;
    }
    // A good file on the same window succeeds, so the refusals above come from the files and not
    // from the window.
    const TWindowIcon good(folder.File("good.png"));
    EXPECT_TRUE(good.Loaded());
    EXPECT_FALSE(good.ApplyTo(nullptr)); // no window, nothing to do
    EXPECT_TRUE(good.ApplyTo(backend->Window()));
}

} // namespace
