#include "platform/audio/TChannel.h"

#include <AL/al.h>

#include <algorithm>

#include "platform/api/Clock.h"
#include "platform/audio/TMusicStream.h"
#include "platform/audio/TSilentPlayhead.h"

namespace {
// The state starts as AL_STOPPED, so a query that fails and writes nothing reads as an ended
// sound.
int SourceState(unsigned source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}
} // namespace

TChannel::TChannel() = default;

TChannel::~TChannel() = default;

bool TChannel::Playing() const {
    if (silent_) {
        return silent_->Playing(MilliSecs());
    }
    if (stream_) {
        return stream_->Playing();
    }
    // A cued voice is AL_INITIAL, not AL_STOPPED, so it already counts as playing before Resume.
    return source_ != 0 && SourceState(source_) != AL_STOPPED;
}

void TChannel::SetVolume(float volume) {
    if (source_ != 0) {
        // OpenAL refuses a negative gain and would keep the old one; clamping turns -0.5 into
        // silence.
        alSourcef(source_, AL_GAIN, std::max(volume, 0.0f));
    }
}

void TChannel::SetRate(float rate) {
    if (silent_) {
        silent_->SetRate(rate, MilliSecs());
    } else if (source_ != 0 && rate > 0.0f) {
        alSourcef(source_, AL_PITCH, rate);
    }
}

void TChannel::Resume() {
    if (silent_) {
        silent_->Resume(MilliSecs());
        return;
    }
    if (stream_) {
        stream_->Resume();
        return;
    }
    if (source_ == 0) {
        return;
    }
    const int state = SourceState(source_);
    // alSourcePlay on a voice that is already playing would start it again from the beginning, so
    // just these two states go through.
    if (state == AL_INITIAL || state == AL_PAUSED) {
        alSourcePlay(source_);
    }
}

void TChannel::Stop() {
    if (silent_) {
        silent_->Stop();
    } else if (stream_) {
        stream_->Stop();
    } else if (source_ != 0) {
        alSourceStop(source_);
    }
}

bool TChannel::Finished(bool stillReferenced) const {
    if (source_ == 0) {
        return true;
    }
    if (stream_) {
        return stream_->Finished(stillReferenced);
    }
    const int state = SourceState(source_);
    // A cued channel nobody holds any more can never be resumed.
    return state == AL_STOPPED || (!stillReferenced && state != AL_PLAYING);
}

void TChannel::Attach(unsigned source, TSoundPtr sound, std::unique_ptr<TMusicStream> stream) {
    source_ = source;
    sound_ = std::move(sound);
    stream_ = std::move(stream);
}

void TChannel::Detach() {
    // The stream's worker is joined before the voice is let go.
    stream_.reset();
    // The buffer comes off the voice before sound_ is dropped: that may be the last reference, and
    // OpenAL won't delete a buffer still attached to a source. The voice is stopped first because
    // a playing one can't change its buffer.
    if (source_ != 0) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
    }
    source_ = 0;
    sound_.reset();
}

void TChannel::KeepTimeOf(const TSound& sound) {
    silent_ = std::make_unique<TSilentPlayhead>(sound.Frames(), sound.Rate(), sound.Loops());
}
