#include "core/TGame.h"

#include <cmath>

#include "base/Strings.h"
#include "common/Common.h"
#include "core/Globals.h"
#include "core/TChannelArray.h"
#include "platform/api/Clock.h"
#include "platform/api/Graphics.h"
#include "platform/api/Input.h"

namespace {
// Longest stretch of time one frame accounts for: beyond it the game slows
// down instead of running a burst of steps.
constexpr int MAX_FRAME_MS = 100;
constexpr int DEBUG_LINE_SPACING = 15;
constexpr int KEY_D = 68;
constexpr int KEY_P = 80;
} // namespace

std::shared_ptr<TGame> TGame::Create() {
    auto created = std::make_shared<TGame>();
    created->screenStack = TList::Create();
    created->channelArray = TChannelArray::Create(16);
    return created;
}

int TGame::AddScreenToStack(const TScreenPtr& screen) {
    screenStack->AddLast(screen);
    currentScreen = screen;
    return 0;
}

int TGame::RemoveScreenFromStack(const TScreenPtr& screen) {
    // currentScreen is left alone, so a removed screen goes on getting logic steps until another
    // is added.
    screenStack->Remove(screen);
    return 0;
}

int TGame::ChangeScreen(const TScreenPtr& screen) {
    // Must be read before the new screen takes over currentScreen.
    lastScreenName = currentScreen ? Upper(currentScreen->name) : std::string();
    RemoveScreenFromStack(currentScreen);
    AddScreenToStack(screen);
    // The screen is already current and on the stack when Start runs.
    screen->Start();
    FlushKeys();
    FlushMouse();
    return 0;
}

int TGame::InitFixedRateLogic(int rate) {
    useFixedRateLogic = 1;
    frameRate = static_cast<float>(rate);
    msPerFrame = 1000.0f / frameRate;
    lastTime = MilliSecs();
    return 0;
}

int TGame::CalcLogicLoops(float& remainder) {
    int now = MilliSecs();
    // Unsigned difference, so a wrapping clock still gives the true gap.
    int elapsed = static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(lastTime));
    // A clock that stepped back shows up as a negative gap and counts as no time.
    if (elapsed < 0) {
        elapsed = 0;
    } else if (elapsed > MAX_FRAME_MS) {
        elapsed = MAX_FRAME_MS;
    }
    int loops = static_cast<int>(std::floor(static_cast<float>(elapsed) / msPerFrame));
    lastTime = now;
    // At 200 steps a second a step is 5 ms: 17 ms gives 3 loops, 2 ms left over and a remainder of
    // 0.4. Since lastTime has moved to now, that fraction is not carried into the next frame; it
    // counts only if Logic runs it.
    int leftover = elapsed - ccRound(static_cast<double>(loops) * msPerFrame);
    remainder = static_cast<float>(leftover) / msPerFrame;
    return loops;
}

int TGame::Logic() {
    if (AppTerminate()) {
        return 1;
    }
    float remainder = 0.0f;
    int loops = CalcLogicLoops(remainder);
    delta = 1.0f;
    for (int i = 0; i < loops; ++i) {
        if (LogicWrapper()) {
            return 1;
        }
    }
    if (useRemainderDelta) {
        // This step runs even when the remainder is 0, so step code must cope with a delta of 0.
        delta = remainder;
        if (LogicWrapper()) {
            return 1;
        }
    }
    return 0;
}

int TGame::LogicWrapper() {
    // A tap on a touch button lasts the whole step, however often it asks.
    BeginInputStep();
    CheckKeys();
    if (!paused) {
        if (renderer) {
            renderer->Logic();
        }
        // A screen may replace itself during its step; it stays alive until
        // its step is over.
        if (auto screen = currentScreen) {
            screen->Logic();
        }
        if (endGame) {
            return 1;
        }
    }
    return 0;
}

int TGame::CheckKeys() {
    if (CtrlChordHit(KEY_D)) {
        // Also drops a P waiting in the same step, so the check below does not see it.
        FlushKeys();
        ToggleDebugPanel();
    }
    if (KeyHit(KEY_P)) {
        FlushKeys();
        TogglePaused();
    }
    return 0;
}

int TGame::Draw() {
    if (clsColor) {
        SetClsColor(clsColor->R, clsColor->G, clsColor->B);
    }
    Cls();
    SetBlend(3);
    // Goes from the oldest screen to the newest, so later ones cover earlier ones, and the debug
    // panel lands on top.
    for (const auto& object : *screenStack) {
        if (auto screen = As<TScreen>(object)) {
            screen->Draw();
        }
    }
    DrawDebugPanel();
    return 0;
}

int TGame::DrawDebugPanel() {
    if (!displayDebugPanel) {
        return 0;
    }
    auto x = static_cast<float>(debugPanelX);
    auto y = static_cast<float>(debugPanelY);
    DrawText("Mouse: " + std::to_string(MouseX()) + "," + std::to_string(MouseY()), x, y);
    std::string screenName = currentScreen ? currentScreen->name : std::string();
    DrawText("Screen: " + screenName, x, y + DEBUG_LINE_SPACING);
    return 0;
}

int TGame::SetupTitleBar() {
    // Reads name and versionString as they are now; later changes need another call.
    SetAppTitle(name + " V" + versionString);
    return 0;
}

int TGame::ToggleDebugPanel() {
    displayDebugPanel = displayDebugPanel ? 0 : 1;
    return 0;
}

int TGame::TogglePaused() {
    paused = paused ? 0 : 1;
    return 0;
}
