#include "platform/video/TSdlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/Strings.h"
#include "platform/input/TKeyMap.h"
#include "platform/input/TTouchKeys.h"
#include "platform/media/TImagePreloader.h"
#include "platform/process/TAddressSpace.h"
#include "platform/seam/TPlatform.h"
#include "platform/video/TComposeTable.h"
#include "platform/video/TFontAtlas.h"
#include "platform/video/TImageTexture.h"
#include "platform/video/TSessionEnd.h"
#include "platform/video/TWaylandGuard.h"
#include "platform/video/TWindowIcon.h"
#include "platform/video/TXDisplayGuard.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/TWebPage.h"
#endif

namespace {

// SDL's mouse buttons in the game's numbering: 1 left, 2 right, 3 middle.
int GameButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

// SDL's pad buttons and axes are numbered as ours are.
static_assert(static_cast<int>(TPadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(TPadButton::Back) == SDL_CONTROLLER_BUTTON_BACK);
static_assert(static_cast<int>(TPadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(TPadButton::DpadUp) == SDL_CONTROLLER_BUTTON_DPAD_UP);
static_assert(static_cast<int>(TPadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(TPadButton::Count) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);
static_assert(static_cast<int>(TPadAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX);
static_assert(static_cast<int>(TPadAxis::LeftY) == SDL_CONTROLLER_AXIS_LEFTY);
static_assert(static_cast<int>(TPadAxis::Count) == SDL_CONTROLLER_AXIS_MAX);

// Buttons and axes SDL may add later are no buttons of ours.
int PadButton(Uint8 button) {
    return button < static_cast<int>(TPadButton::Count) ? button : -1;
}

int PadAxis(Uint8 axis) {
    return axis < static_cast<int>(TPadAxis::Count) ? axis : -1;
}

TInputEvent PadEvent(TInputEventKind kind, int pad, int code = 0, int value = 0) {
    TInputEvent event{kind, code};
    event.pad = pad;
    event.value = value;
    return event;
}

// Drivers with nobody watching: no message boxes there.
bool HasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

#ifndef __EMSCRIPTEN__
// What a player is told when the graphics give no OpenGL 3.3 that draws: what is
// missing, what there is instead, and what to do about it. In short lines: some
// message boxes (X11's) do not wrap them.
constexpr const char* WHAT_TO_DO = "To play, install the latest graphics driver from the maker of\n"
                                   "the computer or of its graphics card (AMD, Intel or NVIDIA).\n"
                                   "In a virtual machine, turn on its 3D acceleration; over a\n"
                                   "remote desktop, play on the computer itself.";

std::string NoOpenGlAdvice(const std::string& who, const std::string& offered) {
    std::string text =
        who + " needs OpenGL 3.3 to draw,\nwhich this computer's graphics do not offer.";
    if (!offered.empty()) {
        text += "\nThey offer only OpenGL " + offered + ".";
    }
    return text + "\n\n" + WHAT_TO_DO;
}

std::string BrokenOpenGlAdvice(const std::string& who, const std::string& error) {
    return who + " cannot draw with this computer's OpenGL 3.3:\n" + error + "\n\n" + WHAT_TO_DO;
}
#endif

} // namespace

TSdlBackend::TSdlBackend() {
    // Pictures for later screens are made in time a frame would spend waiting
    // when no worker thread could make them.
    pacer_.SetSpareWork([](TFramePacer::TClock::time_point deadline) {
        TImagePreloader::Instance().Work(deadline);
    });
}

TSdlBackend::~TSdlBackend() {
    CloseDisplay();
    pads_.clear();
    if (padsReady_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (videoReady_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// The keyboard's compose table, which the display reads as it opens, is the
// game's own empty one for as long as the program runs.
void TSdlBackend::SkipComposeTable() {
    static const TComposeTable table;
}

// Mesa's software renderer starts a thread a core and hangs for ever when one
// of them cannot start: under a limit on address space it is given no more
// than the limit leaves it beside start-up's other threads (none: it draws on
// the game thread), unless the player chose a number (LP_NUM_THREADS). Other
// drivers do not read the setting.
void TSdlBackend::FitSoftwareRendererThreads() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    if (TAddressSpace::Limit()) {
        setenv("LP_NUM_THREADS", std::to_string(TAddressSpace::Shares().renderer).c_str(), 0);
    }
#endif
}

bool TSdlBackend::InitVideo() {
    if (videoReady_) {
        return true;
    }
#ifdef _WIN32
    // Crisp at any display scaling: the window is sized for the monitor's scale
    // and drawn at its full pixel count (the manifest declares the same).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
#endif
#ifdef __EMSCRIPTEN__
    // The browser calls each frame and shows it when the frame returns; a swap or a
    // delay must not hand the page back in the middle of the frame (the only wait
    // inside a frame is a load's for its file: platform/web).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
    SkipComposeTable();
    FitSoftwareRendererThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        lastError_ = std::string("no video device: ") + SDL_GetError();
        return false;
    }
    // With no display to be had SDL settles for a driver that shows nothing;
    // only a run that asked for one by name (the tests) gets it.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (!HasScreen() && !(requested && *requested)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        lastError_ = "no display found";
        return false;
    }
    videoReady_ = true;
    TXDisplayGuard::Install();
    InitPads();
    return true;
}

void TSdlBackend::InitPads() {
    // Without pads the game still plays from the keyboard.
    padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsReady_) {
        return;
    }
    // Those plugged in before the game started. SDL announces them once more
    // as added; opening is keyed by id, so each is opened once.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        OpenPad(i);
    }
}

int TSdlBackend::OpenPad(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const auto& pad : pads_) {
        if (pad->Id() == id) {
            return id;
        }
    }
    auto pad = std::make_unique<TGameController>(deviceIndex);
    if (!pad->Valid()) {
        return -1;
    }
    pads_.push_back(std::move(pad));
    return pads_.back()->Id();
}

void TSdlBackend::ClosePad(int id) {
    std::erase_if(pads_, [id](const auto& pad) { return pad->Id() == id; });
}

bool TSdlBackend::Idle() const {
    return window_ &&
           (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool TSdlBackend::Fail(const std::string& what) {
    lastError_ = what + ": " + SDL_GetError();
    CloseDisplay();
    return false;
}

bool TSdlBackend::NoOpenGl() {
    lastError_ = std::string("cannot get OpenGL 3.3: ") + SDL_GetError();
    context_.reset();
#ifndef __EMSCRIPTEN__
    const std::string offered = TGlContext::Offered(window_.get());
    if (!offered.empty()) {
        lastError_ += " (the system offers OpenGL " + offered + ")";
    }
    advice_ = NoOpenGlAdvice(TPlatform::Instance().Name(), offered);
#endif
    CloseDisplay();
    return false;
}

bool TSdlBackend::OpenDisplay(int width, int height, int depth, int) {
    CloseDisplay();
    lastError_.clear();
    advice_.clear();
    if (!InitVideo()) {
        return false;
    }
    lastError_ = TGlContext::AddressSpaceShortfall();
    if (!lastError_.empty()) {
        return false;
    }
    TXDisplayGuard::BeginOpening();
    const bool opened = OpenWindow(width, height, depth);
    TXDisplayGuard::EndOpening(window_.get());
    return opened;
}

bool TSdlBackend::OpenWindow(int width, int height, int depth) {
    width_ = width;
    height_ = height;
    TGlContext::RequestAttributes();
    // Full screen keeps the desktop's own mode; a window may be resized and
    // maximised. Either way the logical screen is scaled into it, at the
    // display's full pixel density.
#ifdef __EMSCRIPTEN__
    // In a browser the canvas keeps the game's size: the page scales it to the tab and
    // asks for full screen itself, since only a key press may ask for it there.
    static_cast<void>(depth);
    const Uint32 flags = SDL_WINDOW_OPENGL;
#else
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (depth != 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
#endif
    window_.reset(SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags));
    if (!window_) {
        return Fail("cannot make the window");
    }
    TWindowIcon::ShowGameIcon(window_.get());
    TSessionEnd::Watch(window_.get());
    SDL_SetWindowMinimumSize(window_.get(), MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    context_ = std::make_unique<TGlContext>(window_.get());
    if (!context_->Valid()) {
        return NoOpenGl();
    }
    renderer_ = std::make_unique<TGlRenderer>(width, height);
    if (!renderer_->Valid()) {
        lastError_ = "OpenGL cannot draw: " + renderer_->Error();
#ifndef __EMSCRIPTEN__
        advice_ = BrokenOpenGlAdvice(TPlatform::Instance().Name(), renderer_->Error());
#endif
        CloseDisplay();
        return false;
    }
    swapInterval_ = -1;
    hidden_ = false;
    memo_.Forget();
    drawnUpTo_ = 0;
    shownWidth_ = 0;
    shownHeight_ = 0;
    FollowDisplayRate();
    SDL_StartTextInput();
    return true;
}

void TSdlBackend::FollowDisplayRate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    const bool known = display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0;
    pacer_.SetRate(known ? mode.refresh_rate : 0);
}

void TSdlBackend::CloseDisplay() {
    renderer_.reset();
    context_.reset();
    window_.reset();
}

void TSdlBackend::SetTitle(const std::string& title) {
    title_ = title;
    if (window_) {
        SDL_SetWindowTitle(window_.get(), title_.c_str());
    }
}

void TSdlBackend::Draw(const TDrawOp& op) {
    // A frame nobody will see is not drawn at all.
    if (renderer_ && !hidden_) {
        memo_.Record(op);
    }
}

void TSdlBackend::DrawRecorded() {
    if (drawnUpTo_ == 0 && memo_.Size() != 0) {
        // A frame starts: it is drawn for the window as it is now.
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(window_.get(), &drawableWidth, &drawableHeight);
        renderer_->BeginFrame(drawableWidth, drawableHeight);
    }
    for (; drawnUpTo_ < memo_.Size(); ++drawnUpTo_) {
        renderer_->Draw(memo_.At(drawnUpTo_));
    }
}

void TSdlBackend::ImageChanging(TImage&) {
    if (renderer_) {
        DrawRecorded();
    }
}

bool TSdlBackend::CanRest(int sync, int drawableWidth, int drawableHeight) const {
    // Measuring runs (no sync) draw every frame; so does a frame already
    // partly drawn for a read.
    return sync != 0 && drawnUpTo_ == 0 && drawableWidth == shownWidth_ &&
           drawableHeight == shownHeight_ && memo_.SameAsShown();
}

void TSdlBackend::Prepare(TImage& image, int cell) {
    if (renderer_) {
        renderer_->Prepare(image, cell);
    }
}

void TSdlBackend::PrepareFont(TImageFont& font) {
    if (renderer_) {
        TFontAtlas::Prepare(font);
    }
}

void TSdlBackend::Present(int sync) {
    if (!renderer_) {
        return;
    }
    const int interval = sync != 0 ? 1 : 0;
    if (interval != swapInterval_) {
        // Displays without a vertical blank refuse; the pacer waits instead.
        vsyncRefused_ = SDL_GL_SetSwapInterval(interval) != 0 && interval != 0;
        swapInterval_ = interval;
    }
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_.get(), &drawableWidth, &drawableHeight);
    // Whether the next frame will be seen. The first one after the window
    // comes back shows the last picture drawn; the one after it is new.
    const bool drawn = !hidden_;
    hidden_ = Idle();
    pumpedThisFrame_ = false;
    if (drawn && !hidden_ && CanRest(sync, drawableWidth, drawableHeight)) {
        // The window still shows this very picture: nothing to draw or swap.
        memo_.Clear();
        ++restingFrames_;
        pacer_.Wait();
        return;
    }
    if (drawn) {
        DrawRecorded();
        memo_.Shown();
        drawnUpTo_ = 0;
    }
    if (drawn || !hidden_) {
        renderer_->ShowIn(drawableWidth, drawableHeight);
        shownWidth_ = drawableWidth;
        shownHeight_ = drawableHeight;
    }
    if (hidden_) {
        // Nobody sees it: nothing is copied or shown, and the game waits for
        // something to happen rather than spin. The event stays queued for
        // the next look at the input.
        ++idleFrames_;
#ifndef __EMSCRIPTEN__
        // A hidden tab gets no animation frames: the browser does the waiting.
        SDL_WaitEventTimeout(nullptr, IDLE_WAIT_MS);
#endif
        return;
    }
    if (!vsyncRefused_ && interval != 0) {
        pacer_.WorkBeforeBlank();
    }
    SDL_GL_SwapWindow(window_.get());
    TImageTexture::GiveBackReleasedMemory();
    if (vsyncRefused_ && interval != 0) {
        pacer_.Wait();
    }
}

TPixmapPtr TSdlBackend::ReadPixels(int x, int y, int width, int height) {
    if (!renderer_) {
        return TPixmap::Create(width, height);
    }
    // A frame that repeats the picture on show reads that picture as it is,
    // where it was drawn: off screen, or in the window's back buffer, which
    // software GL keeps as it was across a swap (X11 and the offscreen driver).
    if (drawnUpTo_ != 0 || !memo_.SameAsShown()) {
        DrawRecorded();
    }
    return renderer_->Read(x, y, width, height);
}

void TSdlBackend::PumpEvents(TInputState& input) {
    if (!videoReady_) {
        return;
    }
    // Every look at the input asks the system for news, so a key or a pad
    // reads as it is at that moment. While the window is hidden nobody can
    // press a key in it, and the game's many looks a frame would be most of
    // what it costs: it asks once a frame then. Queued events are always read.
    if (!hidden_ || !pumpedThisFrame_) {
        SDL_PumpEvents();
        pumpedThisFrame_ = true;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Translate(event, input);
    }
}

TInputEvent TSdlBackend::MouseMoveTo(int windowX, int windowY) const {
    int windowWidth = width_;
    int windowHeight = height_;
    if (window_) {
        SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
    }
    TInputEvent move{TInputEventKind::MouseMove};
    TLetterbox::Fit(width_, height_, windowWidth, windowHeight)
        .ToLogical(windowX, windowY, move.x, move.y);
    return move;
}

void TSdlBackend::Translate(const SDL_Event& event, TInputState& input) {
    switch (event.type) {
    case SDL_QUIT:
        // A compositor that went away asks for this too; that is no player's quit.
        TWaylandGuard::EndIfLost(window_.get());
        input.Apply({TInputEventKind::Quit});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int key = TKeyMap::VirtualKey(event.key.keysym.sym, event.key.keysym.scancode);
        if (key == 0) {
            break;
        }
        const bool down = event.type == SDL_KEYDOWN;
        TInputEvent keyEvent{down ? TInputEventKind::KeyDown : TInputEventKind::KeyUp, key};
        keyEvent.repeat = event.key.repeat != 0;
        input.Apply(keyEvent);
        if (down && TKeyMap::ControlCharacter(key) != 0) {
            input.Apply({TInputEventKind::Char, TKeyMap::ControlCharacter(key)});
        }
        break;
    }
    case SDL_TEXTINPUT:
        for (char32_t code : DecodeUtf8(event.text.text)) {
            input.Apply({TInputEventKind::Char, static_cast<int>(code)});
        }
        break;
    case SDL_MOUSEMOTION:
        input.Apply(MouseMoveTo(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        input.Apply(MouseMoveTo(event.button.x, event.button.y));
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        input.Apply({down ? TInputEventKind::MouseDown : TInputEventKind::MouseUp,
                     GameButton(event.button.button)});
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            // The window's picture may have been lost under another window.
            shownWidth_ = 0;
            shownHeight_ = 0;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Pads are not heard while another window has the keyboard, so
            // a button let go meanwhile would stay held.
            input.Apply({TInputEventKind::FocusLost});
        }
        break;
    case SDL_CONTROLLERDEVICEADDED: {
        const int id = OpenPad(event.cdevice.which); // a device index here
        if (id >= 0) {
            input.Apply(PadEvent(TInputEventKind::PadAdded, id));
        }
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: // an id here
        ClosePad(event.cdevice.which);
        input.Apply(PadEvent(TInputEventKind::PadRemoved, event.cdevice.which));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        input.Apply(PadEvent(event.type == SDL_CONTROLLERBUTTONDOWN ? TInputEventKind::PadButtonDown
                                                                    : TInputEventKind::PadButtonUp,
                             event.cbutton.which, PadButton(event.cbutton.button)));
        break;
    case SDL_CONTROLLERAXISMOTION:
        input.Apply(PadEvent(TInputEventKind::PadAxis, event.caxis.which, PadAxis(event.caxis.axis),
                             event.caxis.value));
        break;
    default: {
        TInputEvent touch;
        if (TTouchKeys::Read(event, touch)) {
            input.Apply(touch);
        }
        break;
    }
    }
}

int64_t TSdlBackend::Now() {
    // The system's monotonic clock, counted from boot: two runs started a
    // moment apart read different times, so the game's random seed differs
    // from run to run. The game's timing takes a wrap of the clock in stride.
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count();
}

void TSdlBackend::Sleep(int ms) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: a pause here would only stall the page.
    static_cast<void>(ms);
    return;
#endif
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

void TSdlBackend::ShowMessage(const std::string& text, bool serious) {
#ifdef __EMSCRIPTEN__
    // On the page itself, not in a box the browser would block the game with.
    static_cast<void>(serious);
    TWebPage::ShowMessage(text);
    return;
#endif
    // The text is already on standard error; a box only where someone can see it
    // (over the game's window, or alone when the window could not be made).
    if (!videoReady_ || !HasScreen()) {
        return;
    }
    const Uint32 kind = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(kind, title_.c_str(), text.c_str(), window_.get());
}
