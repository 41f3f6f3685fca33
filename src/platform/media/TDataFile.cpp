#include "platform/media/TDataFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <io.h>

#include <climits>

#include "platform/media/WidePath.h"
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// Windows opens files by their UTF-16 names, so a folder named in any letters
// opens; it has no FIFOs to wait on, and no reads at an offset, so a read seeks.
using TFileInfo = struct _stat64;

int StatPath(const std::string& path, TFileInfo& info) {
    const std::wstring wide = WidePath(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    return _wstat64(wide.c_str(), &info);
}

int OpenPath(const std::string& path) {
    return _wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int StatOpen(int descriptor, TFileInfo& info) {
    return _fstat64(descriptor, &info);
}

int64_t ReadAt(int descriptor, uint8_t* into, size_t count, int64_t at) {
    if (_lseeki64(descriptor, at, SEEK_SET) < 0) {
        return -1;
    }
    return _read(descriptor, into, static_cast<unsigned>(std::min<size_t>(count, INT_MAX)));
}

void CloseFile(int descriptor) {
    _close(descriptor);
}

FILE* StreamOf(int descriptor) {
    return _fdopen(descriptor, "rb");
}
#else
using TFileInfo = struct stat;

int StatPath(const std::string& path, TFileInfo& info) {
    return stat(path.c_str(), &info);
}

int OpenPath(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int StatOpen(int descriptor, TFileInfo& info) {
    return fstat(descriptor, &info);
}

int64_t ReadAt(int descriptor, uint8_t* into, size_t count, int64_t at) {
    return pread(descriptor, into, count, static_cast<off_t>(at));
}

void CloseFile(int descriptor) {
    close(descriptor);
}

FILE* StreamOf(int descriptor) {
    return fdopen(descriptor, "rb");
}
#endif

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
    TFileInfo info{};
    if (StatPath(path, info) != 0) {
        Refuse(Unreachable(errno));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        Refuse("not a regular file");
        return;
    }
    descriptor_ = OpenPath(path);
    if (descriptor_ < 0) {
        Refuse(Unreachable(errno));
        return;
    }
    if (StatOpen(descriptor_, info) != 0 || !S_ISREG(info.st_mode)) {
        Refuse("not a regular file");
        return;
    }
    size_ = static_cast<int64_t>(info.st_size);
}

TDataFile::~TDataFile() {
    if (stream_) {
        std::fclose(stream_); // closes the descriptor too
    } else if (descriptor_ >= 0) {
        CloseFile(descriptor_);
    }
}

void TDataFile::Refuse(std::string why) {
    if (descriptor_ >= 0) {
        CloseFile(descriptor_);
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
        const int64_t got = ReadAt(descriptor_, bytes.data() + done, bytes.size() - done,
                                   static_cast<int64_t>(done));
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
        stream_ = StreamOf(descriptor_);
    }
    return stream_;
}
