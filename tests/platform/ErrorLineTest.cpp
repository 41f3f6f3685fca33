#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>

#include "HeadlessTest.h"
#include "platform/api/ErrorLine.h"
#include "platform/api/Exits.h"

namespace {

// Standard error as a socket that keeps each write a message of its own, so
// a test sees how many pieces a line went out in.
class TStandardErrorWrites {
public:
    TStandardErrorWrites() {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_.data()) == 0) {
            saved_ = dup(STDERR_FILENO);
            dup2(ends_[1], STDERR_FILENO);
        }
    }
    ~TStandardErrorWrites() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        for (const int end : ends_) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    TStandardErrorWrites(const TStandardErrorWrites&) = delete;
    TStandardErrorWrites& operator=(const TStandardErrorWrites&) = delete;

    bool Ready() const { return saved_ >= 0; }
    // What the next write put there, or "" when nothing was written.
    std::string NextWrite() const {
        std::array<char, 4096> bytes{};
        const ssize_t got = recv(ends_[0], bytes.data(), bytes.size(), MSG_DONTWAIT);
        return got > 0 ? std::string(bytes.data(), static_cast<size_t>(got)) : std::string();
    }

private:
    std::array<int, 2> ends_{-1, -1};
    int saved_ = -1;
};

} // namespace

using ErrorLineTest = HeadlessTest;

// A line for standard error goes out in one write, so a line written by
// another thread at the same moment (the sound library's notices) cannot land
// inside it.
TEST_F(ErrorLineTest, AMessageLineGoesToStandardErrorInOneWrite) {
    const std::string line =
        "Brindlewick V1.0 cannot open its display (1024x768 full screen): only 292 MB "
        "of address space is allowed (ulimit -v); OpenGL needs 384 MB";
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"PrintError", [&] { PrintError(line); }},
        {"Notify", [&] { Notify(line, 1); }},
    };
    for (const auto& [name, write] : writers) {
        TStandardErrorWrites writes;
        ASSERT_TRUE(writes.Ready());
        write();
        EXPECT_EQ(writes.NextWrite(), line + '\n') << name;
        EXPECT_EQ(writes.NextWrite(), "") << name << " wrote more after the line";
    }
}
