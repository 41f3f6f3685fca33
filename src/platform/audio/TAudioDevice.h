#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/TChannel.h"
#include "platform/audio/TSound.h"
#include "platform/media/TAudioData.h"

// The sound output: the OpenAL device and context, and the voices (sources)
// the channels play on. Finished voices are taken back and reused, so a game
// that plays sounds for hours never runs out of them.
//
// On the headless platform the mix is rendered into memory instead, advanced
// by the platform clock each time the game uses a sound and each frame, so
// channels start and end when they would have and no frame pays for a long
// stretch of mixing at once. With no audio device nothing is mixed at all:
// each channel keeps time on the clock alone (TSilentPlayhead), which costs
// neither the mixer's memory nor its work.
// Streamed sounds are topped up before each rendered piece, so the rendered
// mix never depends on how fast their worker threads run.
class TAudioDevice : public std::enable_shared_from_this<TAudioDevice> {
public:
    // The device, opened at first use; it lives until the program ends.
    static std::shared_ptr<TAudioDevice> Shared();
    static TAudioDevice& Instance() { return *Shared(); }
    // Update of the device if the game has opened it; nothing otherwise.
    static void UpdateIfOpen();

    enum class TOutput {
        Best,   // the speakers; on the headless platform, memory
        Silent, // nothing: channels only keep time
    };

    explicit TAudioDevice(TOutput output = TOutput::Best);
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;
    ~TAudioDevice();

    bool HasContext() const { return context_ != nullptr; }
    // True when the mix is rendered into memory rather than heard.
    bool RendersToMemory() const { return loopback_; }
    // Frames per second of the rendered mix.
    int MixRate() const;

    // A sound of these samples in a buffer of this device; with no sound output
    // a sound whose channels stay silent. Null when the device cannot take it.
    TSoundPtr MakeSound(const TAudioData& audio, bool loop);
    // Renders the mix up to the clock's present time (nothing when heard).
    void Update();
    // A new channel with sound ready at its start but not playing; an inert
    // channel when there is no voice for it.
    TChannelPtr Cue(const TSoundPtr& sound);
    // Voices in use, after taking back the finished ones.
    int ActiveChannels();

    // Stops and forgets every channel; the mix goes on from the present time.
    void Reset();
    // Keeps a copy of what is rendered from now on (interleaved stereo).
    void SetCapture(bool on);
    // What was kept since the last call.
    std::vector<float> TakeCapture();

private:
    struct DeviceCloser {
        void operator()(ALCdevice* device) const;
    };
    struct ContextDestroyer {
        void operator()(ALCcontext* context) const;
    };

    bool OpenSpeakers();
    bool OpenLoopback();
    bool MakeContext(const int* attributes);
    unsigned TakeSource();
    // A voice newly made on the device; 0 when it has no more.
    unsigned NewSource();
    void ReclaimFinished();
    // Stops every channel and takes its voice back.
    void ReleaseAll();
    void Render(int64_t ms);
    // Tops up the queue of every streamed sound before a piece is rendered.
    void RefillStreams();
    // Tops up the streams that have no worker thread to do it (heard output).
    void RefillStreamsWithoutWorker();
    // Moves every playing voice on by ms without rendering it.
    void SkipAhead(int64_t ms);

    std::unique_ptr<ALCdevice, DeviceCloser> device_;
    std::unique_ptr<ALCcontext, ContextDestroyer> context_;
    bool loopback_ = false;
    void(ALC_APIENTRY* renderSamples_)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;

    std::vector<TChannelPtr> active_;
    std::vector<unsigned> freeSources_;
    // Voices in use at which the next cue looks for finished ones.
    size_t reclaimAt_ = 0;

    int lastMs_ = 0;
    int64_t frameRemainder_ = 0;
    std::vector<float> scratch_;
    bool capturing_ = false;
    std::vector<float> capture_;
};
