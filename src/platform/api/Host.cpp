#include "platform/api/Host.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/TWebPage.h"
#endif

void Host::RunPasses(bool (*pass)(), const char* (*filesNeeded)()) {
#ifdef __EMSCRIPTEN__
    TWebPage::RunEachFrame(pass, filesNeeded);
#else
    static_cast<void>(filesNeeded);
    while (pass()) {
    }
#endif
}
