#pragma once

// Everything the game asks of the window, drawing, input, clock, random,
// text and message layer.
#include "base/MathDegrees.h"
#include "base/Strings.h"
#include "base/TList.h"
#include "base/TMap.h"
#include "platform/Clock.h"
#include "platform/ErrorLine.h"
#include "platform/Exits.h"
#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Images.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Sound.h"
