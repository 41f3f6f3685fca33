#pragma once

// Emscripten's OpenAL header, with the calling-convention macro the desktop's
// OpenAL Soft header has (empty there too on Linux).
#include_next <AL/alc.h>

#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif
