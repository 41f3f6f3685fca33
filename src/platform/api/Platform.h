#pragma once

// Everything the game asks of the window, drawing, input, clock, random,
// text and message layer.
#include "base/MathDegrees.h"
#include "base/Strings.h"
#include "base/TList.h"
#include "base/TMap.h"
#include "platform/api/Clock.h"
#include "platform/api/ErrorLine.h"
#include "platform/api/Exits.h"
#include "platform/api/Fonts.h"
#include "platform/api/Graphics.h"
#include "platform/api/Host.h"
#include "platform/api/Images.h"
#include "platform/api/Input.h"
#include "platform/api/Random.h"
#include "platform/api/Sound.h"
