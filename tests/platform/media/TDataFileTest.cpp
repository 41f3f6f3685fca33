/*
 * Puts different things where a data file could stand and checks what TDataFile opens, how it
 * words a refusal, and that ReadAll honours its size cap.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/PngFixture.h"
#include "platform/media/TDataFile.h"

namespace {

// Whatever may stand where a data file belongs: only a plain file is opened,
// and nothing blocks (a FIFO with no writer would hold an ordinary open for ever).
TEST(TDataFile, OnlyPlainFilesOpenAndEveryRefusalSaysWhy) {
    TempFolder folder("brindlewick_data_file");
    { std::ofstream(folder.File("plain.png")) << "12345"; }
    // Without the FIFO its row would be refused as a missing file, so the test stops here if it
    // cannot be made.
    ASSERT_EQ(mkfifo(folder.File("fifo.png").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("folder.png"));

    struct Case {
        std::string path;
        bool opens;
        const char* failure;
    };
    const Case cases[] = {
        {folder.File("plain.png"), true, ""},
        {folder.File("fifo.png"), false, "not a regular file"},
        {folder.File("folder.png"), false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
        {folder.File("missing.png"), false, "no such file"},
        {folder.File("plain.png/inside"), false, "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TDataFile file(c.path);
        EXPECT_EQ(file.IsOpen(), c.opens);
        EXPECT_EQ(file.Failure(), c.failure);
        EXPECT_EQ(file.Stream() != nullptr, c.opens);
        // The cap of 1 MB is far above the five bytes of the plain file, so here it refuses
        // nothing.
        EXPECT_EQ(file.ReadAll(1 << 20).has_value(), c.opens);
    }
}

TEST(TDataFile, ReadsWholeFilesUpToTheirCap) {
    TempFolder folder("brindlewick_data_file_cap");
    { std::ofstream(folder.File("five")) << "12345"; }
    std::ofstream(folder.File("big")).close();
    // Sets the length to 3 MB without writing the bytes out.
    std::filesystem::resize_file(folder.File("big"), 3 << 20);

    TDataFile five(folder.File("five"));
    EXPECT_EQ(five.Size(), 5);
    // The cap is inclusive: a file of exactly 5 bytes passes a cap of 5.
    const auto bytes = five.ReadAll(5);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "12345");

    TDataFile big(folder.File("big"));
    // 3 MB against a cap of 2 MB gives no bytes at all rather than the first part, and the failure
    // text names the cap, not the file's size.
    EXPECT_FALSE(big.ReadAll(2 << 20).has_value());
    EXPECT_EQ(big.Failure(), "larger than 2 MB");
}

} // namespace
