#include "platform/video/TComposeTable.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr char TABLE[] = "# The game reads keys, not text: no compose sequences.\n";
}

TComposeTable::TComposeTable() {
    if (std::getenv("XCOMPOSEFILE")) {
        return;
    }
    // Not closed on exec: a message box's helper program reads the same table.
    const int fd = memfd_create("brindlewick-compose", 0);
    if (fd < 0) {
        return;
    }
    const auto size = static_cast<ssize_t>(std::strlen(TABLE));
    if (write(fd, TABLE, static_cast<size_t>(size)) != size) {
        close(fd);
        return;
    }
    fd_ = fd;
    std::snprintf(path_, sizeof path_, "/proc/self/fd/%d", fd_);
    setenv("XCOMPOSEFILE", path_, 0);
}

TComposeTable::~TComposeTable() {
    if (fd_ >= 0) {
        unsetenv("XCOMPOSEFILE");
        close(fd_);
    }
}

#else

// Other systems have no compose tables to skip.
TComposeTable::TComposeTable() {}
TComposeTable::~TComposeTable() {}

#endif

const char* TComposeTable::Path() const {
    return path_;
}
