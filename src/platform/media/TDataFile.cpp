#include "platform/media/TDataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

std::string Megabytes(int64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

// What a failed look at a path means to a player.
std::string Unreachable(int error) {
    return error == ENOENT || error == ENOTDIR ? TDataFile::MISSING : std::strerror(error);
}

} // namespace

TDataFile::TDataFile(const std::string& path) {
    // The type is looked at before opening, since opening some devices has
    // effects of its own; the open itself never blocks (a FIFO with no writer
    // would otherwise hold the game for ever), and the type is looked at again
    // on what was opened, in case the path changed in between.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        Refuse(Unreachable(errno));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        Refuse("not a regular file");
        return;
    }
    descriptor_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) {
        Refuse(Unreachable(errno));
        return;
    }
    if (fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) {
        Refuse("not a regular file");
        return;
    }
    size_ = static_cast<int64_t>(info.st_size);
}

TDataFile::~TDataFile() {
    if (stream_) {
        std::fclose(stream_); // closes the descriptor too
    } else if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

void TDataFile::Refuse(std::string why) {
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
    failure_ = std::move(why);
}

std::optional<std::vector<uint8_t>> TDataFile::ReadAll(int64_t maxBytes) {
    if (!IsOpen()) {
        return std::nullopt;
    }
    if (size_ > maxBytes) {
        failure_ = "larger than " + Megabytes(maxBytes);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size_));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            pread(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Cut short while being read, or a read error.
            failure_ = got < 0 ? std::strerror(errno) : "shorter than it was";
            return std::nullopt;
        }
        done += static_cast<size_t>(got);
    }
    return bytes;
}

FILE* TDataFile::Stream() {
    if (!stream_ && IsOpen()) {
        stream_ = fdopen(descriptor_, "rb");
    }
    return stream_;
}
