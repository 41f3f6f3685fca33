/*
 * Works out the folder the game's data is read from by testing the disk and asking the system for
 * the program's own path. Failures come back as an empty path or a fallback, not as filesystem
 * exceptions.
 */
#include "platform/media/TDataFolder.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace {

// The error_code overload makes a missing or unreadable path count as no.
bool HoldsData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / "Data", error);
}

} // namespace

std::filesystem::path TDataFolder::Find(const std::filesystem::path& exeDir,
                                        const std::filesystem::path& shareFromExe) {
    if (HoldsData(exeDir)) {
        return exeDir;
    }
    // Folds ".." by text alone: /usr/bin with ../share/game gives /usr/share/game.
    const std::filesystem::path installed = (exeDir / shareFromExe).lexically_normal();
    if (!shareFromExe.empty() && HoldsData(installed)) {
        return installed;
    }
    return exeDir;
}

std::filesystem::path TDataFolder::ExecutableFolder(const char* argv0) {
    std::error_code error;
#ifdef _WIN32
    // The program's own name in UTF-16, however long and in whatever letters.
    static_cast<void>(argv0);
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        // A length equal to the buffer size means the name was cut off, so 260 grows to 520 and so
        // on.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);
    }
    auto exe = std::filesystem::path(name);
#else
    auto exe = std::filesystem::canonical("/proc/self/exe", error);
    // A successful second try clears error, so the return below judges only the last attempt.
    if (error && argv0) {
        exe = std::filesystem::absolute(argv0, error);
    }
#endif
    return error ? std::filesystem::path() : exe.parent_path();
}
