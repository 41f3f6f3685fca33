#include "platform/process/TSignalExit.h"

#if defined(__EMSCRIPTEN__) || defined(_WIN32)

// A page gets no signals and forks nothing: the browser's tab ends it. Windows
// sends no quit signals either: closing the window and logging off reach the
// game as window messages.
void TSignalExit::Install() {}

#else

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <initializer_list>

namespace {

pid_t gamePid = 0;

// Only async-signal-safe calls here: the signal may arrive anywhere.
void QuitNow(int) {
    _exit(0);
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// In a child the game forked: it gets the game's quit request when the game
// ends, and goes at once if the game is gone already.
void FollowTheGame() {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != gamePid) {
        _exit(0);
    }
}

} // namespace

void TSignalExit::Install() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Handle(signal, QuitNow);
    }
    Handle(SIGXFSZ, SIG_IGN);
    if (gamePid == 0) {
        gamePid = getpid();
        pthread_atfork(nullptr, nullptr, FollowTheGame);
    }
}

#endif
