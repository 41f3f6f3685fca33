#include "platform/audio/TAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/api/Clock.h"
#include "platform/audio/TMusicStream.h"
#include "platform/audio/TSoundBuffer.h"
#include "platform/headless/THeadlessBackend.h"
#include "platform/seam/TPlatform.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it leans on.
#include <delayimp.h>
#endif

namespace {

constexpr int MIX_RATE = 44100;
constexpr int MIX_CHANNELS = 2;
// Frames rendered per call into the device.
constexpr int64_t RENDER_CHUNK = 1024;
// Most time rendered at once; voices skip over the rest of a longer gap.
constexpr int64_t MAX_RENDER_MS = 2000;
// Most of the mix a capture keeps.
constexpr size_t MAX_CAPTURE_SAMPLES = size_t{MIX_RATE} * MIX_CHANNELS * 120;
// Voices in use before finished ones are first looked for.
constexpr size_t MIN_RECLAIM_AT = 16;
// What OpenAL Soft calls its stand-in for a missing device.
constexpr const char* NO_OUTPUT_NAME = "No Output";

#ifdef _WIN32
constexpr const char* SOUND_LIBRARY = "OpenAL32.dll";
HMODULE soundLibrary = nullptr;

// OpenAL's functions are bound, at their first call, to the library loaded
// below, never to one the default search would find.
FARPROC WINAPI BindToSoundLibrary(unsigned notice, PDelayLoadInfo load) {
    if (notice == dliNotePreLoadLibrary && soundLibrary && load &&
        lstrcmpiA(load->szDll, SOUND_LIBRARY) == 0) {
        return reinterpret_cast<FARPROC>(soundLibrary);
    }
    return nullptr;
}
#endif

// On Windows OpenAL Soft is a library beside the game, bound at its first use:
// without it the game plays on silently, as it does with no sound device. It is
// looked for beside the game and then in System32 only: never in the current
// folder or along PATH, where any program may have left a DLL of that name.
bool SoundLibraryPresent() {
#ifdef _WIN32
    static const bool present = [] {
        soundLibrary =
            LoadLibraryExW(L"OpenAL32.dll", nullptr,
                           LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        __pfnDliNotifyHook2 = BindToSoundLibrary;
        return soundLibrary != nullptr;
    }();
    return present;
#else
    return true;
#endif
}

bool RunningHeadless() {
    // The constructor asks this once, so the backend must be chosen before the device is made.
    return dynamic_cast<THeadlessBackend*>(&TPlatform::Instance().Backend()) != nullptr;
}

void PrepareSource(ALuint source) {
    // Every voice plays straight at the listener, with no distance fading.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

// A source from freeSources_ may still carry the buffer, gain and pitch of its last sound, so all
// of them are set again.
void ResetSource(ALuint source, const TSound& sound) {
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sound.Buffer()));
    // A streamed sound loops by queueing its start again, not on the voice.
    alSourcei(source, AL_LOOPING, sound.Loops() && !sound.Streamed() ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcef(source, AL_PITCH, 1.0f);
    alSourceRewind(source);
}

} // namespace

void TAudioDevice::DeviceCloser::operator()(ALCdevice* device) const {
    alcCloseDevice(device);
}

void TAudioDevice::ContextDestroyer::operator()(ALCcontext* context) const {
    // A context must not be current while it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}

namespace {
// Set once the device is made, which may be on a worker (PrepareSoundDevice).
std::atomic<bool> deviceOpened{false};
} // namespace

std::shared_ptr<TAudioDevice> TAudioDevice::Shared() {
    static std::shared_ptr<TAudioDevice> device = std::make_shared<TAudioDevice>();
    // Set after construction has finished, so UpdateIfOpen does nothing while another thread is
    // still making the device.
    deviceOpened = true;
    return device;
}

void TAudioDevice::UpdateIfOpen() {
    if (deviceOpened) {
        Instance().Update();
    }
}

TAudioDevice::TAudioDevice(TOutput output) {
    if (!SoundLibraryPresent()) {
        // Silent opens nothing, so context_ stays empty and no OpenAL function is called from here
        // on.
        output = TOutput::Silent;
    }
    if (output == TOutput::Best && RunningHeadless()) {
        OpenLoopback();
    } else if (output == TOutput::Best) {
        OpenSpeakers();
    }
    if (context_) {
        alDistanceModel(AL_NONE);
    }
    lastMs_ = MilliSecs();
}

TAudioDevice::~TAudioDevice() {
    // Moves the sources in use to freeSources_, so the one delete below covers them all. It must
    // happen while the context still exists.
    ReleaseAll();
    if (context_ && !freeSources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    }
}

bool TAudioDevice::OpenSpeakers() {
    device_.reset(alcOpenDevice(nullptr));
    if (!device_) {
        return false;
    }
    const ALCchar* name = alcGetString(device_.get(), ALC_DEVICE_SPECIFIER);
    if (name && std::string(name) == NO_OUTPUT_NAME) {
        device_.reset();
        return false;
    }
    return MakeContext(nullptr);
}

bool TAudioDevice::OpenLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return false;
    }
    // The entry points are asked of a null device because none is open yet.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !renderSamples_) {
        return false;
    }
    device_.reset(openLoopback(nullptr));
    if (!device_) {
        return false;
    }
    // Float stereo at MIX_RATE must match the layout of scratch_, which the device renders into.
    // HRTF and the limiter are off so they do not alter the mix.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              MIX_RATE,
                              ALC_HRTF_SOFT,
                              ALC_FALSE,
                              ALC_OUTPUT_LIMITER_SOFT,
                              ALC_FALSE,
                              0};
    loopback_ = MakeContext(attributes);
    if (!loopback_) {
        device_.reset();
    }
    scratch_.resize(static_cast<size_t>(RENDER_CHUNK) * MIX_CHANNELS);
    return loopback_;
}

bool TAudioDevice::MakeContext(const int* attributes) {
    // context_ stays set only if it also became current; the other methods take a non-empty
    // context_ as leave to call OpenAL.
    context_.reset(alcCreateContext(device_.get(), attributes));
    if (!context_ || !alcMakeContextCurrent(context_.get())) {
        context_.reset();
        return false;
    }
    return true;
}

int TAudioDevice::MixRate() const {
    return MIX_RATE;
}

TSoundPtr TAudioDevice::MakeSound(const TAudioData& audio, bool loop) {
    if (!HasContext()) {
        return TSound::Create(audio, loop, nullptr);
    }
    // weak_from_this works only while a shared pointer owns the device, and the buffer's reference
    // does not keep the device alive.
    auto buffer = TSoundBuffer::Create(audio, weak_from_this());
    return buffer ? TSound::Create(audio, loop, std::move(buffer)) : nullptr;
}

void TAudioDevice::Update() {
    if (!loopback_) {
        RefillStreamsWithoutWorker();
        return;
    }
    const int now = MilliSecs();
    // Unsigned difference: a wrapping clock still gives the true gap, a clock
    // set back gives a negative one and nothing is rendered.
    const int elapsed =
        static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(lastMs_));
    lastMs_ = now;
    if (elapsed <= 0) {
        return;
    }
    if (elapsed > MAX_RENDER_MS) {
        // The oldest part of the gap is skipped, the latest rendered: after 5000 ms, voices jump
        // 3000 and 2000 are mixed.
        SkipAhead(elapsed - MAX_RENDER_MS);
    }
    Render(std::min<int64_t>(elapsed, MAX_RENDER_MS));
}

void TAudioDevice::Render(int64_t ms) {
    // The remainder carries fractions of a frame between calls, so rounding never drifts. 16 ms
    // gives 705600, which is 705 frames and 600 left over; the next 16 ms then gives 706.
    frameRemainder_ += ms * MIX_RATE;
    int64_t frames = frameRemainder_ / 1000;
    frameRemainder_ %= 1000;
    while (frames > 0) {
        const int64_t count = std::min(frames, RENDER_CHUNK);
        // Refilled before each chunk, so a long render does not drain a stream's queue midway.
        RefillStreams();
        renderSamples_(device_.get(), scratch_.data(), static_cast<int>(count));
        frames -= count;
        if (capturing_) {
            const size_t samples = static_cast<size_t>(count) * MIX_CHANNELS;
            // The inner min keeps the unsigned subtraction from wrapping. Once the capture is
            // full, room is 0 and later samples are dropped while rendering goes on.
            const size_t room =
                MAX_CAPTURE_SAMPLES - std::min(MAX_CAPTURE_SAMPLES, capture_.size());
            capture_.insert(capture_.end(), scratch_.begin(),
                            scratch_.begin() +
                                static_cast<std::ptrdiff_t>(std::min(samples, room)));
        }
    }
}

void TAudioDevice::RefillStreams() {
    for (const auto& channel : active_) {
        if (TMusicStream* stream = channel->Stream()) {
            stream->Refill();
        }
    }
}

void TAudioDevice::RefillStreamsWithoutWorker() {
    for (const auto& channel : active_) {
        TMusicStream* stream = channel->Stream();
        if (stream && !stream->HasWorker()) {
            stream->Refill();
        }
    }
}

void TAudioDevice::SkipAhead(int64_t ms) {
    for (const auto& channel : active_) {
        if (TMusicStream* stream = channel->Stream()) {
            stream->SkipAhead(ms);
            continue;
        }
        const ALuint source = channel->Source();
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // A paused voice keeps its place, and a stopped one has nothing to skip.
        if (state != AL_PLAYING) {
            continue;
        }
        const TSound& sound = *channel->Sound();
        ALint offset = 0;
        ALfloat pitch = 1.0f;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        alGetSourcef(source, AL_PITCH, &pitch);
        const auto frames = static_cast<int64_t>(sound.Frames());
        // Pitch changes how fast the sound is used up: 3000 ms at rate 22050 and pitch 2 moves
        // 132300 frames.
        const auto moved =
            static_cast<int64_t>(static_cast<double>(ms) * sound.Rate() * pitch / 1000.0);
        int64_t target = offset + moved;
        if (target >= frames && !sound.Loops()) {
            alSourceStop(source);
            continue;
        }
        // A loop wraps round: 1000 frames, offset 200 and 2500 moved give 2700, so it goes on at
        // 700. An empty sound must not reach the modulo.
        alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(frames > 0 ? target % frames : 0));
    }
}

// The result is never null: without a sound, a buffer or a free source the caller gets a channel
// with nothing attached.
TChannelPtr TAudioDevice::Cue(const TSoundPtr& sound) {
    auto channel = std::make_shared<TChannel>();
    if (sound && !context_) {
        channel->KeepTimeOf(*sound);
        return channel;
    }
    if (!sound || (sound->Buffer() == 0 && !sound->Streamed())) {
        return channel;
    }
    const unsigned source = TakeSource();
    if (source == 0) {
        return channel;
    }
    ResetSource(source, *sound);
    std::unique_ptr<TMusicStream> stream;
    if (sound->Streamed()) {
        stream = TMusicStream::Start(source, sound);
        if (!stream) {
            // No channel owns the source yet, so it is put back by hand or it would be lost to
            // later cues.
            freeSources_.push_back(source);
            return channel;
        }
    }
    channel->Attach(source, sound, std::move(stream));
    // Listed only once attached, because ReclaimFinished and ReleaseAll hand back the source of
    // every channel in the list.
    active_.push_back(channel);
    return channel;
}

unsigned TAudioDevice::TakeSource() {
    // Looking over every voice at each cue would cost a scan per sound; doing
    // it each time the voices in use double keeps the cost flat.
    if (freeSources_.empty() && active_.size() >= reclaimAt_) {
        ReclaimFinished();
    }
    if (freeSources_.empty()) {
        if (const unsigned source = NewSource()) {
            return source;
        }
        // The device has no more voices: only finished ones are left to take.
        ReclaimFinished();
        if (freeSources_.empty()) {
            return 0;
        }
    }
    const unsigned source = freeSources_.back();
    freeSources_.pop_back();
    return source;
}

unsigned TAudioDevice::NewSource() {
    // Clears any older error, so the check below speaks only of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    PrepareSource(source);
    return source;
}

void TAudioDevice::ReclaimFinished() {
    auto finished = [this](const TChannelPtr& channel) {
        // The list's own reference does not count as someone holding the channel.
        if (!channel->Finished(channel.use_count() > 1)) {
            return false;
        }
        // The source is read before Detach gives it up. remove_if calls this once per channel, so
        // no source enters the free list twice.
        freeSources_.push_back(channel->Source());
        channel->Detach();
        return true;
    };
    active_.erase(std::remove_if(active_.begin(), active_.end(), finished), active_.end());
    // With 5 voices left the next scan waits for 16, with 20 left for 40.
    reclaimAt_ = std::max(MIN_RECLAIM_AT, 2 * active_.size());
}

int TAudioDevice::ActiveChannels() {
    // Finished voices are taken out first, so asking for the count also changes active_ and
    // freeSources_.
    ReclaimFinished();
    return static_cast<int>(active_.size());
}

// Sources are kept for reuse, not deleted; channels still held elsewhere live on detached.
void TAudioDevice::ReleaseAll() {
    for (const auto& channel : active_) {
        freeSources_.push_back(channel->Source());
        channel->Detach();
    }
    active_.clear();
}

void TAudioDevice::Reset() {
    ReleaseAll();
    // Restarts the clock so the time before the reset is not rendered by the next Update. Whether
    // capture is on stays as it was.
    lastMs_ = MilliSecs();
    frameRemainder_ = 0;
    capture_.clear();
}

void TAudioDevice::SetCapture(bool on) {
    capturing_ = on;
    if (!on) {
        capture_.clear();
    }
}

std::vector<float> TAudioDevice::TakeCapture() {
    std::vector<float> taken;
    // The swap empties capture_ without copying and leaves capturing on, so the next call returns
    // only what was mixed since.
    taken.swap(capture_);
    return taken;
}
