/*
 * Converts paths between UTF-8 and UTF-16 with the Windows API, calling it twice each way: once to
 * measure, once to fill a string of that length. The lengths are passed explicitly, so no
 * terminating null is counted or written into the result.
 */
#include "platform/media/WidePath.h"

#ifdef _WIN32

#include <windows.h>

std::wstring WidePath(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    // The flag makes malformed UTF-8 fail with length 0 instead of being replaced by other
    // characters.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), length);
    return wide;
}

std::string Utf8Path(const std::wstring& path) {
    if (path.empty()) {
        return {};
    }
    // Without flags an unpaired surrogate is replaced rather than refused, so such a name does not
    // convert back to itself.
    const int length = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

#endif
