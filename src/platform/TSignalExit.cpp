#include "platform/TSignalExit.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace {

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

} // namespace

void TSignalExit::Install() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Handle(signal, QuitNow);
    }
    Handle(SIGXFSZ, SIG_IGN);
}
