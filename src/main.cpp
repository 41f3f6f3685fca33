#include <filesystem>
#include <new>
#include <system_error>

#include "core/Entry.h"
#include "platform/api/Exits.h"
#include "platform/media/TDataFolder.h"
#include "platform/process/THeapArenas.h"
#include "platform/process/TSignalExit.h"
#include "platform/seam/TPlatform.h"
#include "platform/video/TSdlBackend.h"

#ifndef BRINDLEWICK_SHARE_FROM_EXE
#define BRINDLEWICK_SHARE_FROM_EXE ""
#endif

int main(int, char** argv) {
    TSignalExit::Install();
    THeapArenas::Share();
    // Data/ lies beside the executable, or in the installed share folder;
    // either way the game runs from the folder that holds it, wherever it is
    // started from.
    std::error_code error;
    const auto exeDir = TDataFolder::ExecutableFolder(argv[0]);
    if (!exeDir.empty()) {
        std::filesystem::current_path(TDataFolder::Find(exeDir, BRINDLEWICK_SHARE_FROM_EXE), error);
    }
    // The real window, drawing and input; tests and tools keep the headless one.
    TPlatform::Instance().SetBackend(std::make_unique<TSdlBackend>());
    // Out of memory, or of threads, is the end of the game but no crash: a
    // clear line and a failure status rather than an abort.
    try {
        BrindlewickMain();
    } catch (const std::bad_alloc&) {
        RuntimeError(TPlatform::Instance().Name() + " ran out of memory");
    } catch (const std::system_error& failure) {
        // Mostly a thread that could not start, for want of memory or threads.
        const auto code = failure.code();
        const bool resources = code == std::errc::resource_unavailable_try_again ||
                               code == std::errc::not_enough_memory;
        RuntimeError(TPlatform::Instance().Name() +
                     (resources ? " ran out of memory or threads: " : " cannot go on: ") +
                     failure.what());
    }
}
