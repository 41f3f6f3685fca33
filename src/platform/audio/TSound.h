#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/TObject.h"
#include "platform/media/TAudioData.h"

class TSoundBuffer;

// A loaded sound: its samples in a buffer of the sound device, and whether it
// loops for as long as its channel plays. A streamed sound (music) keeps its
// encoded file instead; each channel that plays it decodes its own copy a
// little at a time.
class TSound : public TObject {
public:
    using Encoded = std::shared_ptr<const std::vector<uint8_t>>;

    // A sound of these samples held in buffer; with no buffer (no sound
    // output) the sound exists but its channels stay silent.
    static std::shared_ptr<TSound> Create(const TAudioData& audio, bool loop,
                                          std::unique_ptr<TSoundBuffer> buffer);
    // A sound played from an Ogg Vorbis file already checked to decode.
    static std::shared_ptr<TSound> CreateStreamed(Encoded file, int channels, int rate,
                                                  int64_t frames, bool loop);

    TSound();
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;
    ~TSound() override;

    // The device's buffer of the samples; 0 when there is none.
    unsigned Buffer() const;
    bool Streamed() const { return file_ != nullptr; }
    // The encoded file of a streamed sound, otherwise null.
    const Encoded& File() const { return file_; }
    int Channels() const { return channels_; }
    bool Loops() const { return loop_; }
    int Frames() const { return frames_; }
    int Rate() const { return rate_; }
    // Length at the sound's own speed, in milliseconds.
    double LengthMs() const { return rate_ > 0 ? 1000.0 * frames_ / rate_ : 0.0; }

private:
    // Freed with the sound.
    std::unique_ptr<TSoundBuffer> buffer_;
    bool loop_ = false;
    int frames_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    Encoded file_;
};

using TSoundPtr = std::shared_ptr<TSound>;
