#include "platform/media/FilePath.h"

#include <filesystem>
#include <system_error>

#include "base/Strings.h"

namespace fs = std::filesystem;

namespace {

void (*arrivalWait)(const std::string& path) = nullptr;

// The entry of folder whose name equals name without regard to case, or empty.
fs::path MatchInFolder(const fs::path& folder, const std::string& name) {
    std::error_code error;
    const std::string wanted = Upper(name);
    // An empty folder is the start of a relative path, so the current directory is searched. A
    // folder that cannot be read sets error and ends the loop, giving no match instead of an
    // exception.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end;
         !error && it != end; it.increment(error)) {
        if (Upper(it->path().filename().string()) == wanted) {
            return folder / it->path().filename();
        }
    }
    return {};
}

} // namespace

void SetArrivalWait(void (*wait)(const std::string& path)) {
    arrivalWait = wait;
}

std::string ResolvePath(const std::string& path) {
    if (arrivalWait) {
        arrivalWait(path);
    }
    std::error_code error;
    if (path.empty() || fs::exists(path, error)) {
        return path;
    }
    fs::path resolved;
    for (const auto& part : fs::path(path)) {
        const auto name = part.string();
        if (name.empty() || name == "/" || name == "." || name == "..") {
            resolved /= part;
            continue;
        }
        auto candidate = resolved / part;
        if (fs::exists(candidate, error)) {
            resolved = candidate;
            continue;
        }
        auto match = MatchInFolder(resolved, name);
        if (match.empty()) {
            return path;
        }
        resolved = match;
    }
    return resolved.string();
}
