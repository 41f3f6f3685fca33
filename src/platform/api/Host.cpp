#include "platform/api/Host.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/TWebPage.h"
#endif

void Host::RunPasses(bool (*pass)()) {
#ifdef __EMSCRIPTEN__
    TWebPage::RunEachFrame(pass);
#else
    while (pass()) {
    }
#endif
}
