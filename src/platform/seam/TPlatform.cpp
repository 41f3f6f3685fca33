#include "platform/seam/TPlatform.h"

#include "platform/headless/THeadlessBackend.h"

TPlatform& TPlatform::Instance() {
    // Never destroyed: an exit() from anywhere (a library's included) must not
    // tear down the window and the GL context on its way out, least of all
    // when the display is gone and the teardown would wait on it for ever.
    static TPlatform& platform = *new TPlatform;
    return platform;
}

TPlatform::TPlatform() : backend_(std::make_unique<THeadlessBackend>()) {}

TBackend& TPlatform::Backend() {
    return *backend_;
}

void TPlatform::SetBackend(std::unique_ptr<TBackend> backend) {
    if (backend) {
        backend_ = std::move(backend);
    }
}

THeadlessBackend& TPlatform::UseHeadless() {
    auto headless = std::make_unique<THeadlessBackend>();
    auto& ref = *headless;
    backend_ = std::move(headless);
    Reset();
    return ref;
}

void TPlatform::Reset() {
    draw = TDrawState{};
    input_ = TInputState{};
    random.seed(0x5eed);
    appTitle.clear();
}

std::string TPlatform::Name() const {
    return appTitle.empty() ? "The game" : appTitle;
}

TInputState& TPlatform::Input() {
    backend_->PumpEvents(input_);
    return input_;
}
