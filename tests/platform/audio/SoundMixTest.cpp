#include "HeadlessTest.h"

#include <algorithm>
#include <cmath>

#include "platform/SoundTestFiles.h"
#include "platform/api/Graphics.h"
#include "platform/api/Sound.h"
#include "platform/audio/ChannelTiming.h"
#include "platform/audio/TAudioDevice.h"

namespace {
constexpr int RATE = 44100;
// Where the loudness is read: clear of the ramp at a voice's start.
constexpr int SETTLE_MS = 20;
} // namespace

// Sounds play on the in-memory mix, which follows the virtual clock.
class SoundMixTest : public HeadlessTest {
protected:
    SoundMixTest() : device(TAudioDevice::Instance()) {
        // Channels left by an earlier test would still sound in this one's capture, so the device
        // is emptied first.
        device.Reset();
        device.SetCapture(true);
    }
    ~SoundMixTest() override {
        device.SetCapture(false);
        device.Reset();
    }

    TSoundPtr Load(const std::string& name, const std::vector<int16_t>& samples, int flags = 0,
                   int rate = RATE, int channels = 1) {
        return LoadSound(files.Write(name, soundfiles::Wav(samples, channels, rate)), flags);
    }

    // Volume and rate are set before the channel is resumed, so they hold from the first sample
    // heard.
    TChannelPtr Play(const TSoundPtr& sound, float volume = 1.0f, float rate = 1.0f) {
        auto channel = CueSound(sound);
        SetChannelVolume(channel, volume);
        SetChannelRate(channel, rate);
        ResumeChannel(channel);
        return channel;
    }

    // Moves the clock on and gives the loudest left-channel sample of the mix
    // rendered meanwhile, leaving out its first skipMs.
    float PeakOver(int ms, int skipMs = 0) {
        backend.AdvanceTime(ms);
        // Moving the clock alone renders nothing for the capture, so this must come between
        // AdvanceTime and TakeCapture.
        ChannelPlaying(nullptr); // brings the mix up to the clock
        const auto mix = device.TakeCapture();
        float peak = 0.0f;
        // The mix interleaves left and right, so the index is twice the frame: 20 ms are 882
        // frames, index 1764. Doubling last keeps it even and so on the left channel. Skipping
        // more than was rendered gives a peak of 0.
        for (size_t i = static_cast<size_t>(skipMs) * RATE / 1000 * 2; i < mix.size(); i += 2) {
            peak = std::max(peak, std::fabs(mix[i]));
        }
        return peak;
    }

    TAudioDevice& device;
    TempFolder files;
};

TEST_F(SoundMixTest, MixIsRenderedInMemoryOnTheHeadlessPlatform) {
    EXPECT_TRUE(device.RendersToMemory());
}

TEST_F(SoundMixTest, CuedChannelIsSilentUntilResumed) {
    auto sound = Load("tone.wav", soundfiles::Tone(1.0, RATE));
    auto channel = CueSound(sound);
    EXPECT_EQ(PeakOver(100), 0.0f);
    EXPECT_EQ(ChannelPlaying(channel), 1);
    ResumeChannel(channel);
    EXPECT_GT(PeakOver(100, SETTLE_MS), 0.1f);
}

TEST_F(SoundMixTest, VolumeScalesTheAmplitude) {
    auto sound = Load("tone.wav", soundfiles::Tone(1.0, RATE));
    auto full = Play(sound, 1.0f);
    const float fullPeak = PeakOver(100, SETTLE_MS);
    StopChannel(full);
    // Renders and throws away 10 ms between the readings, so the second holds nothing of the first
    // sound.
    PeakOver(10);
    // The returned channel is dropped, yet the sound plays on: once resumed, a channel needs no
    // holder.
    Play(sound, 0.4f);
    const float quietPeak = PeakOver(100, SETTLE_MS);
    ASSERT_GT(fullPeak, 0.1f);
    // The ratio cancels whatever gain the mix applies to both.
    EXPECT_NEAR(quietPeak / fullPeak, 0.4f, 0.02f);
}

TEST_F(SoundMixTest, ChannelPlaysForTheSoundsLengthOverItsRate) {
    for (const TimedPlay& c : HALF_SECOND_PLAYS) {
        auto sound = Load("timed.wav", soundfiles::Tone(0.5, c.fileRate), 0, c.fileRate);
        auto channel = Play(sound, 1.0f, c.rate);
        EXPECT_NEAR(MsUntilSilent(backend, channel, 3000), c.expectedMs, 3)
            << "file rate " << c.fileRate << ", rate " << c.rate;
        // MsUntilSilent leaves the sound itself in the capture, which must go before the silence
        // after it can be measured.
        device.TakeCapture();
        EXPECT_EQ(PeakOver(20), 0.0f);
    }
}

TEST_F(SoundMixTest, LoopingSoundKeepsPlayingPastItsLength) {
    auto looped = Play(Load("loop.wav", soundfiles::Tone(0.2, RATE), 1));
    auto once = Play(Load("once.wav", soundfiles::Tone(0.2, RATE), 0));
    // Five times the length of both sounds.
    PeakOver(1000);
    EXPECT_EQ(ChannelPlaying(looped), 1);
    EXPECT_EQ(ChannelPlaying(once), 0);
    EXPECT_GT(PeakOver(100), 0.1f);
}

TEST_F(SoundMixTest, LongGapsEndChannelsWithoutRenderingItAll) {
    auto looped = Play(Load("loop.wav", soundfiles::Tone(0.3, RATE), 1));
    auto once = Play(Load("once.wav", soundfiles::Tone(3.0, RATE), 0));
    // The first step stops 500 ms short of the end of the 3 s sound, the second goes far beyond
    // it. The looping sound must outlast both.
    backend.AdvanceTime(2500);
    EXPECT_EQ(ChannelPlaying(once), 1);
    backend.AdvanceTime(10000);
    EXPECT_EQ(ChannelPlaying(once), 0);
    EXPECT_EQ(ChannelPlaying(looped), 1);
}

// The mix keeps up with the frames on its own: each shown frame renders the
// time since the last, so a screen change that plays music next does not
// render a long stretch in one go.
TEST_F(SoundMixTest, EachShownFrameRendersTheMixUpToThatFrame) {
    auto channel = Play(Load("tone.wav", soundfiles::Tone(1.0, RATE)));
    device.TakeCapture();
    for (int frame = 0; frame < 3; ++frame) {
        backend.AdvanceTime(20);
        Flip(0);
        // Nothing but Flip may have brought the mix up to date here, as no channel is asked in
        // between. 20 ms are 882 frames, or 1764 samples in stereo.
        EXPECT_EQ(device.TakeCapture().size(), static_cast<size_t>(20 * RATE / 1000 * 2)) << frame;
    }
}

TEST_F(SoundMixTest, StopChannelSilencesAtOnce) {
    auto channel = Play(Load("tone.wav", soundfiles::Tone(1.0, RATE)));
    // Without sound before the stop, the silence after it would prove nothing.
    ASSERT_GT(PeakOver(50), 0.1f);
    StopChannel(channel);
    EXPECT_EQ(ChannelPlaying(channel), 0);
    EXPECT_EQ(PeakOver(100), 0.0f);
    ResumeChannel(channel);
    EXPECT_EQ(ChannelPlaying(channel), 0);
}

TEST_F(SoundMixTest, TwoChannelsMix) {
    // At amplitude 0.3 two tones add up to 0.6, which stays below full scale, so clipping can't
    // spoil the ratio.
    auto sound = Load("tone.wav", soundfiles::Tone(1.0, RATE, 1, 0.3));
    auto first = Play(sound);
    const float onePeak = PeakOver(100, SETTLE_MS);
    StopChannel(first);
    PeakOver(10);
    Play(sound);
    // Both start at the same clock time, so their crests fall together and the peak doubles.
    Play(sound);
    const float twoPeak = PeakOver(100, SETTLE_MS);
    ASSERT_GT(onePeak, 0.05f);
    EXPECT_NEAR(twoPeak / onePeak, 2.0f, 0.05f);
}

TEST_F(SoundMixTest, EightAndSixteenBitFilesSoundAlike) {
    const auto tone = soundfiles::Tone(1.0, RATE);
    auto eight = LoadSound(files.Write("eight.wav", soundfiles::Wav(tone, 1, RATE, 8)));
    auto sixteen = LoadSound(files.Write("sixteen.wav", soundfiles::Wav(tone, 1, RATE, 16)));
    ASSERT_TRUE(eight && sixteen);
    StopChannel(Play(eight));
    auto a = Play(eight);
    const float eightPeak = PeakOver(100, SETTLE_MS);
    StopChannel(a);
    PeakOver(10);
    Play(sixteen);
    const float sixteenPeak = PeakOver(100, SETTLE_MS);
    // Dropping the low byte moves a sample by less than 1/128 of full scale, about 0.008, which
    // the tolerance covers.
    EXPECT_NEAR(eightPeak, sixteenPeak, 0.02f);
}

TEST_F(SoundMixTest, FinishedVoicesAreReusedAndOldChannelsGoInert) {
    auto sound = Load("blip.wav", soundfiles::Tone(0.02, RATE));
    TChannelPtr previous;
    for (int i = 0; i < 1000; ++i) {
        // Each blip lasts 20 ms and the clock moves 30, so the voice is free again before the next
        // play. A voice that was not handed back would show up within these 1000 rounds.
        auto channel = Play(sound);
        ASSERT_EQ(ChannelPlaying(channel), 1) << "play " << i;
        backend.AdvanceTime(30);
        ASSERT_EQ(ChannelPlaying(channel), 0) << "play " << i;
        previous = channel;
    }
    EXPECT_LE(device.ActiveChannels(), 1);

    // previous's voice now carries a new sound: previous must leave it alone.
    auto current = Play(Load("long.wav", soundfiles::Tone(1.0, RATE)));
    EXPECT_EQ(ChannelPlaying(previous), 0);
    // Neither call may reach the voice, or the long sound below would fall silent.
    StopChannel(previous);
    SetChannelVolume(previous, 0.0f);
    EXPECT_EQ(ChannelPlaying(current), 1);
    EXPECT_GT(PeakOver(100, SETTLE_MS), 0.1f);
}

TEST_F(SoundMixTest, MoreSoundsAtOnceThanVoicesMutesOnlyTheExtraOnes) {
    auto sound = Load("blip.wav", soundfiles::Tone(0.05, RATE));
    std::vector<TChannelPtr> channels;
    // The clock stands still in this loop, so no blip ends and all 600 compete for voices.
    for (int i = 0; i < 600; ++i) {
        channels.push_back(Play(sound));
    }
    const auto playing = std::count_if(channels.begin(), channels.end(),
                                       [](const TChannelPtr& c) { return ChannelPlaying(c) == 1; });
    // The number of voices is left to the device: at least 64 must play, and some must go without.
    EXPECT_GE(playing, 64);
    EXPECT_LT(playing, 600);
    // All the 50 ms blips are over by now, so a new sound must find a voice.
    backend.AdvanceTime(100);
    EXPECT_EQ(ChannelPlaying(Play(sound)), 1);
}

TEST_F(SoundMixTest, CuedChannelsNobodyHoldsAreTakenBack) {
    auto sound = Load("tone.wav", soundfiles::Tone(0.1, RATE));
    for (int i = 0; i < 1000; ++i) {
        // The channel is dropped before it is ever resumed. If it kept its voice, nobody could
        // start or stop it again.
        CueSound(sound);
    }
    EXPECT_LE(device.ActiveChannels(), 1);
}

TEST_F(SoundMixTest, PlainChannelIsInert) {
    // A channel made directly, not by cueing a sound, has nothing to play, so each call must pass
    // without effect.
    auto plain = std::make_shared<TChannel>();
    SetChannelVolume(plain, 1.0f);
    SetChannelRate(plain, 2.0f);
    ResumeChannel(plain);
    EXPECT_EQ(ChannelPlaying(plain), 0);
    StopChannel(plain);
    EXPECT_EQ(PeakOver(50), 0.0f);
    EXPECT_EQ(CueSound(nullptr), nullptr);
}

TEST_F(SoundMixTest, OggSoundPlaysForItsLength) {
    const auto bytes = soundfiles::Ogg(soundfiles::Tone(0.5, RATE, 2), 2, RATE);
    auto sound = LoadSound(files.Write("tone.ogg", bytes));
    ASSERT_NE(sound, nullptr);
    // Frames counts each stereo pair once, so half a second is 22050 and not 44100.
    EXPECT_EQ(sound->Frames(), RATE / 2);
    auto channel = Play(sound);
    EXPECT_GT(PeakOver(100, SETTLE_MS), 0.1f);
    // Half a second in all, 100 ms of it already heard.
    EXPECT_NEAR(MsUntilSilent(backend, channel, 3000), 400, 3);
}

TEST_F(SoundMixTest, PathsAreFoundWhateverTheirCase) {
    files.Write("Data/Sound/Hit.wav", soundfiles::Wav(soundfiles::Tone(0.1, RATE), 1, RATE));
    // Only the case of the names below the temporary folder differs, so the file must be found
    // even where the file system tells case apart.
    EXPECT_NE(LoadSound((files.Path() / "data/sound/hit.wav").string()), nullptr);
}
