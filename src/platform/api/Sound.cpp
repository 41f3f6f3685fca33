#include "platform/api/Sound.h"

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/api/ErrorLine.h"
#include "platform/audio/TAudioDevice.h"
#include "platform/media/FilePath.h"
#include "platform/media/OggDecoder.h"
#include "platform/media/TDataFile.h"
#include "platform/media/WavDecoder.h"
#include "platform/process/TAddressSpace.h"

namespace {

constexpr int FLAG_LOOP = 1;

// A sound file that is there but cannot be used is named on standard error
// with the reason, once, when it is loaded: the game itself only notices a
// missing sound when it plays it, and music not at all. A missing file is
// simply silence.
void ReportRefused(const char* kind, const std::string& path, const std::string& why) {
    if (why == TDataFile::MISSING) {
        return; // a missing sound or track is silence, without a word
    }
    PrintError(std::string("Cannot load ") + kind + ' ' + path + ": " + why);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string& failure) {
    TDataFile file(ResolvePath(path));
    auto bytes = file.ReadAll(AudioLimits::MAX_FILE_BYTES);
    if (bytes && bytes->empty()) {
        failure = "empty";
        return std::nullopt;
    }
    failure = file.Failure();
    return bytes;
}

std::optional<TAudioData> Decode(const std::vector<uint8_t>& bytes, std::string& failure) {
    if (LooksLikeWav(bytes)) {
        return DecodeWav(bytes, &failure);
    }
    if (LooksLikeOgg(bytes)) {
        return DecodeOgg(bytes, &failure);
    }
    failure = "not a WAV or Ogg Vorbis file";
    return std::nullopt;
}

TSoundPtr LoadWhole(const std::vector<uint8_t>& bytes, int flags, std::string& failure) {
    const auto audio = Decode(bytes, failure);
    if (!audio) {
        return nullptr;
    }
    auto sound = TAudioDevice::Instance().MakeSound(*audio, (flags & FLAG_LOOP) != 0);
    if (!sound) {
        failure = "the sound device refused it";
    }
    return sound;
}

TSoundPtr StreamOrLoad(std::vector<uint8_t> bytes, int flags, std::string& failure) {
    if (!LooksLikeOgg(bytes)) {
        return LoadWhole(bytes, flags, failure);
    }
    const auto info = ProbeOgg(bytes, &failure);
    if (!info) {
        return nullptr;
    }
    auto file = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return TSound::CreateStreamed(std::move(file), info->channels, info->rate, info->frames,
                                  (flags & FLAG_LOOP) != 0);
}

TAudioDevice& UpdatedDevice() {
    auto& device = TAudioDevice::Instance();
    device.Update();
    return device;
}

} // namespace

void PrepareSoundDevice() {
#ifndef __EMSCRIPTEN__
    // The device is made once, by whichever thread asks first; others wait for it.
    static std::future<void> opening;
    if (opening.valid() || TAddressSpace::Shares().sound == 0) {
        // Opening already, or no room for a thread to open it: the first sound opens it.
        return;
    }
    try {
        opening = std::async(std::launch::async, [] { TAudioDevice::Instance(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first sound opens it.
    }
#endif
}

TSoundPtr LoadSound(const std::string& path, int flags) {
    std::string failure;
    TSoundPtr sound;
    if (const auto bytes = ReadWholeFile(path, failure)) {
        sound = LoadWhole(*bytes, flags, failure);
    }
    if (!sound) {
        ReportRefused("sound", path, failure);
    }
    return sound;
}

TSoundPtr StreamSound(const std::string& path, int flags) {
    std::string failure;
    TSoundPtr sound;
    if (auto bytes = ReadWholeFile(path, failure)) {
        sound = StreamOrLoad(std::move(*bytes), flags, failure);
    }
    if (!sound) {
        ReportRefused("music", path, failure);
    }
    return sound;
}

TChannelPtr CueSound(const TSoundPtr& sound, const TChannelPtr& channel) {
    auto& device = UpdatedDevice();
    if (channel) {
        channel->Stop();
    }
    return sound ? device.Cue(sound) : nullptr;
}

int SetChannelVolume(const TChannelPtr& channel, float volume) {
    UpdatedDevice();
    if (channel) {
        channel->SetVolume(volume);
    }
    return 0;
}

int SetChannelRate(const TChannelPtr& channel, float rate) {
    UpdatedDevice();
    if (channel) {
        channel->SetRate(rate);
    }
    return 0;
}

int ResumeChannel(const TChannelPtr& channel) {
    UpdatedDevice();
    if (channel) {
        channel->Resume();
    }
    return 0;
}

int ChannelPlaying(const TChannelPtr& channel) {
    UpdatedDevice();
    return channel && channel->Playing() ? 1 : 0;
}

void UpdateSoundMix() {
    TAudioDevice::UpdateIfOpen();
}

int StopChannel(const TChannelPtr& channel) {
    UpdatedDevice();
    if (channel) {
        channel->Stop();
    }
    return 0;
}
