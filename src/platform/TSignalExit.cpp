#include "platform/TSignalExit.h"

#ifdef __EMSCRIPTEN__

// A page gets no signals and forks nothing: the browser's tab ends it.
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
