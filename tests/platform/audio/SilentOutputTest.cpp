/*
 * Checks that a device without output still times its channels correctly. Each test makes sounds
 * straight from samples, plays them on a silent device of its own and steps the virtual clock, so
 * lengths can be compared to the exact millisecond. Rate changes, waiting, looping, stopping and a
 * clock set back must all act on that timing alone.
 */
#include "HeadlessTest.h"

#include "platform/SoundTestFiles.h"
#include "platform/audio/ChannelTiming.h"
#include "platform/audio/TAudioDevice.h"

namespace {
constexpr int RATE = 44100;
} // namespace

// With no sound output nothing is mixed, but channels keep the time their
// sounds would take on the (virtual) clock.
class SilentOutputTest : public HeadlessTest {
protected:
    TSoundPtr Sound(double seconds, int rate = RATE, bool loop = false) {
        return device.MakeSound(TAudioData{soundfiles::Tone(seconds, rate), 1, rate}, loop);
    }

    TChannelPtr Play(const TSoundPtr& sound, float rate = 1.0f) {
        auto channel = device.Cue(sound);
        // The rate is set while the channel still waits, so the whole sound is timed at it.
        channel->SetRate(rate);
        channel->Resume();
        return channel;
    }

    TAudioDevice device{TAudioDevice::TOutput::Silent};
};

TEST_F(SilentOutputTest, NothingIsMixedAndNoVoiceIsTaken) {
    auto sound = Sound(0.5);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(device.HasContext());
    EXPECT_EQ(sound->Buffer(), 0u);
    auto channel = Play(sound);
    EXPECT_TRUE(channel->Playing());
    EXPECT_EQ(device.ActiveChannels(), 0);
}

TEST_F(SilentOutputTest, AChannelPlaysForItsSoundsLengthOverItsRate) {
    for (const TimedPlay& c : HALF_SECOND_PLAYS) {
        auto channel = Play(Sound(0.5, c.fileRate), c.rate);
        EXPECT_EQ(MsUntilSilent(backend, channel, 3000), c.expectedMs)
            << "file rate " << c.fileRate << ", rate " << c.rate;
    }
    // Music keeps the length its file gives.
    auto music = TSound::CreateStreamed(std::make_shared<const std::vector<uint8_t>>(), 2, RATE,
                                        RATE * 3 / 10, false);
    // The stream's data is empty, so the length can come only from the frame count: 13230 frames
    // at 44100 Hz are 300 ms.
    EXPECT_EQ(MsUntilSilent(backend, Play(music), 3000), 300);
}

TEST_F(SilentOutputTest, ARateChangedMidwayTimesEachStretchAtItsOwnRate) {
    auto channel = Play(Sound(1.0));
    backend.AdvanceTime(250);
    channel->SetRate(2.0f);
    // Three quarters of the sound left, at twice the speed.
    EXPECT_EQ(MsUntilSilent(backend, channel, 3000), 375);
}

TEST_F(SilentOutputTest, CuedWaitsLoopedPlaysOnAndStoppedEndsForGood) {
    auto cued = device.Cue(Sound(0.5));
    // Four times the sound's length passes, yet none of it counts, because the channel has not
    // been resumed.
    backend.AdvanceTime(2000);
    EXPECT_TRUE(cued->Playing());
    cued->Resume();
    EXPECT_EQ(MsUntilSilent(backend, cued, 3000), 500);

    auto looped = Play(Sound(0.2, RATE, true));
    // That is fifty rounds of the 0.2 s sound.
    backend.AdvanceTime(10000);
    EXPECT_TRUE(looped->Playing());
    looped->Stop();
    EXPECT_FALSE(looped->Playing());
    looped->Resume();
    EXPECT_FALSE(looped->Playing());

    // A clock set back holds a sound where it was.
    auto held = Play(Sound(0.5));
    backend.AdvanceTime(-1000);
    EXPECT_TRUE(held->Playing());
    EXPECT_EQ(MsUntilSilent(backend, held, 3000), 500);

    // Here a null sound still gives a channel that can be asked, whereas CueSound gives null.
    EXPECT_EQ(device.Cue(nullptr)->Playing(), false);
}
