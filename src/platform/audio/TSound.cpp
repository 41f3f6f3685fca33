/*
 * Builds a sound in one of two forms that share the same length, rate and loop fields: samples
 * held in a device buffer, or an encoded file that each playing channel decodes. Just one of
 * buffer_ and file_ is ever filled, and file_ is what marks a sound as streamed.
 */
#include "platform/audio/TSound.h"

#include <algorithm>
#include <limits>

#include "platform/audio/TSoundBuffer.h"

std::shared_ptr<TSound> TSound::Create(const TAudioData& audio, bool loop,
                                       std::unique_ptr<TSoundBuffer> buffer) {
    auto sound = std::make_shared<TSound>();
    sound->loop_ = loop;
    sound->frames_ = audio.Frames();
    sound->rate_ = audio.rate;
    sound->channels_ = audio.channels;
    sound->buffer_ = std::move(buffer);
    return sound;
}

std::shared_ptr<TSound> TSound::CreateStreamed(Encoded file, int channels, int rate, int64_t frames,
                                               bool loop) {
    auto sound = std::make_shared<TSound>();
    sound->loop_ = loop;
    // Lengths beyond an int are capped, not wrapped: 3,000,000,000 frames become 2,147,483,647.
    sound->frames_ = static_cast<int>(std::min<int64_t>(frames, std::numeric_limits<int>::max()));
    sound->rate_ = rate;
    sound->channels_ = channels;
    sound->file_ = std::move(file);
    return sound;
}

TSound::TSound() = default;

TSound::~TSound() = default;

unsigned TSound::Buffer() const {
    return buffer_ ? buffer_->Id() : 0;
}
