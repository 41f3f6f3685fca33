#include "platform/video/TComposeTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// XCOMPOSEFILE as the test found it, put back whatever happens.
class ComposeTable : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("XCOMPOSEFILE")) {
            saved_ = value;
        }
        unsetenv("XCOMPOSEFILE");
    }
    void TearDown() override {
        if (saved_) {
            setenv("XCOMPOSEFILE", saved_->c_str(), 1);
        } else {
            unsetenv("XCOMPOSEFILE");
        }
    }

private:
    std::optional<std::string> saved_;
};

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// The table is a file any reader can open (xkbcommon refuses /dev/null), with no
// sequence in it, gone with the table.
TEST_F(ComposeTable, IsAReadableFileWithoutSequencesForTheProgramsLife) {
    std::string path;
    {
        const TComposeTable table;
        const char* named = std::getenv("XCOMPOSEFILE");
        ASSERT_NE(named, nullptr);
        path = named;
        EXPECT_EQ(path, table.Path());
        EXPECT_NE(path, "/dev/null");
        const std::string text = Contents(path);
        ASSERT_FALSE(text.empty());
        // Compose files hold "<keys> : result" lines; this one only comments.
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.front(), '#') << line;
        }
        EXPECT_EQ(text.back(), '\n');
    }
    EXPECT_EQ(std::getenv("XCOMPOSEFILE"), nullptr);
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(ComposeTable, LeavesThePlayersOwnTableAlone) {
    setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
    {
        const TComposeTable table;
        EXPECT_STREQ(table.Path(), "");
        EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/home/player/.XCompose");
    }
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/home/player/.XCompose");
}
