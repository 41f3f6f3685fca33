#include "HeadlessTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/TChannelArray.h"
#include "core/TGame.h"
#include "platform/SoundTestFiles.h"
#include "platform/api/Sound.h"
#include "platform/audio/TAudioDevice.h"

namespace {
constexpr int RATE = 22050;
constexpr int SETTLE_MS = 20;
} // namespace

class TGameSoundTest : public HeadlessTest {
protected:
    // The order matters: the device is reset before capture begins, and the files must be on disk
    // before the effect is loaded. Both paths end in a slash because file names are appended to
    // them directly.
    TGameSoundTest() : device(TAudioDevice::Instance()) {
        device.Reset();
        device.SetCapture(true);
        game = TGame::Create();
        game->soundPath = (files.Path() / "Sound").string() + "/";
        game->musicPath = (files.Path() / "Music").string() + "/";
        files.Write("Sound/blip.wav", soundfiles::Wav(soundfiles::Tone(0.5, RATE), 1, RATE));
        files.Write("Music/track.ogg", soundfiles::Ogg(soundfiles::Tone(1.0, RATE), 1, RATE));
        effect = game->LoadGameSound("blip.wav", 0);
    }
    ~TGameSoundTest() override {
        device.SetCapture(false);
        device.Reset();
    }

    void Advance(int ms) {
        backend.AdvanceTime(ms);
        ChannelPlaying(nullptr); // brings the mix up to the clock
    }

    // Loudest left-channel sample rendered over the next ms, after a settling time.
    float PeakOver(int ms) {
        Advance(SETTLE_MS);
        // Throws away what was rendered while settling, so the peak covers only the ms that
        // follow.
        device.TakeCapture();
        Advance(ms);
        const auto mix = device.TakeCapture();
        float peak = 0.0f;
        // The mix holds left and right samples in turn, so a step of two stays on the left
        // channel.
        for (size_t i = 0; i < mix.size(); i += 2) {
            peak = std::max(peak, std::fabs(mix[i]));
        }
        return peak;
    }

    TAudioDevice& device;
    TempFolder files;
    TSoundPtr effect;
};

TEST_F(TGameSoundTest, GameStartsWithAPoolOfSixteenPlaceholders) {
    ASSERT_NE(game->channelArray, nullptr);
    EXPECT_EQ(game->channelArray->Count(), 16);
}

TEST_F(TGameSoundTest, SameEffectOnOneChannelVariableCutsTheFirstOff) {
    ASSERT_NE(effect, nullptr);
    TChannelPtr channel;
    game->PlayGameSound(effect, channel, 1.0f, 1.0f);
    const float onePeak = PeakOver(50);
    // Kept separately because the next call puts a new channel into the variable.
    const TChannelPtr first = channel;
    game->PlayGameSound(effect, channel, 1.0f, 1.0f);
    EXPECT_NE(channel, first);
    EXPECT_EQ(ChannelPlaying(first), 0);
    EXPECT_EQ(ChannelPlaying(channel), 1);
    // If the first copy were still sounding, the two would add up to a different peak.
    EXPECT_NEAR(PeakOver(50), onePeak, 0.02f);
}

TEST_F(TGameSoundTest, PlayGameSound2OverlapsCopies) {
    auto first = game->PlayGameSound2(effect, nullptr, 1.0f, 1.0f);
    const float onePeak = PeakOver(50);
    auto second = game->PlayGameSound2(effect, nullptr, 1.0f, 1.0f);
    EXPECT_EQ(ChannelPlaying(first), 1);
    EXPECT_EQ(ChannelPlaying(second), 1);
    // The second copy starts 70 ms after the first, so their peaks need not fall together. The
    // check asks for clearly louder, not for double.
    EXPECT_GT(PeakOver(50), onePeak * 1.2f);
}

TEST_F(TGameSoundTest, PlayGameSound2StopsAChannelItIsGivenButNeverPlaysOnIt) {
    TChannelPtr own;
    game->PlayGameSound(effect, own, 1.0f, 1.0f);
    const TChannelPtr given = own;
    auto fresh = game->PlayGameSound2(effect, given, 1.0f, 1.0f);
    // The given channel is silenced but the caller's variable still refers to it; the sound plays
    // on the returned channel.
    EXPECT_EQ(ChannelPlaying(own), 0);
    EXPECT_EQ(own, given);
    EXPECT_NE(fresh, given);
    EXPECT_EQ(ChannelPlaying(fresh), 1);
}

TEST_F(TGameSoundTest, EffectPlaysAtTheGivenVolumeAndRate) {
    TChannelPtr channel;
    game->PlayGameSound(effect, channel, 1.0f, 1.0f);
    const float fullPeak = PeakOver(50);
    game->PlayGameSound(effect, channel, 0.5f, 2.0f);
    // Dividing by the full-volume peak cancels the loudness of the tone itself.
    EXPECT_NEAR(PeakOver(50) / fullPeak, 0.5f, 0.03f);
    // Half a second at double speed lasts 250 ms, SETTLE_MS + 50 of them gone.
    Advance(250 - (SETTLE_MS + 50) - 5);
    EXPECT_EQ(ChannelPlaying(channel), 1);
    Advance(10);
    EXPECT_EQ(ChannelPlaying(channel), 0);
}

TEST_F(TGameSoundTest, StopSoundClearsAPlayingChannelButLeavesAFinishedOne) {
    TChannelPtr channel;
    game->PlayGameSound(effect, channel, 1.0f, 1.0f);
    // The effect lasts 500 ms, so it has ended by itself and the variable still holds its channel.
    Advance(600);
    const TChannelPtr finished = channel;
    game->StopSound(channel);
    EXPECT_EQ(channel, finished);

    game->PlayGameSound(effect, channel, 1.0f, 1.0f);
    EXPECT_NE(channel, finished);
    const TChannelPtr playing = channel;
    game->StopSound(channel);
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(ChannelPlaying(playing), 0);
    // Exactly zero: a stopped sound leaves no tail once the settling time is over.
    EXPECT_EQ(PeakOver(50), 0.0f);
}

TEST_F(TGameSoundTest, NullSoundsPrintANoticeAndPlayNothing) {
    TChannelPtr channel;
    game->PlayGameSound(effect, channel, 1.0f, 1.0f);
    const TChannelPtr playing = channel;
    testing::internal::CaptureStdout();
    game->PlayGameSound(nullptr, channel, 1.0f, 1.0f);
    auto fresh = game->PlayGameSound2(nullptr, nullptr, 1.0f, 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PlayGameSound tried to play a null sound\n"
              "PlayGameSound2 tried to play a null sound\n");
    // A null sound is turned away before the channel is touched, so what was playing there goes
    // on.
    EXPECT_EQ(channel, playing);
    EXPECT_EQ(ChannelPlaying(channel), 1);
    EXPECT_EQ(fresh, nullptr);
    EXPECT_EQ(device.ActiveChannels(), 1);
}

TEST_F(TGameSoundTest, PoolOfOneLetsNoFreshChannelPlay) {
    game->channelArray = TChannelArray::Create(1);
    // The pool has no channel to offer, so the effect is dropped and the caller gets null.
    EXPECT_EQ(game->PlayGameSound2(effect, nullptr, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(device.ActiveChannels(), 0);
    EXPECT_EQ(PeakOver(50), 0.0f);
}

TEST_F(TGameSoundTest, MusicPlaysAtMusicVolumeAndRestartsFromTheBeginning) {
    game->LoadMusic("track.ogg", 1);
    ASSERT_NE(game->currentMusic, nullptr);
    EXPECT_TRUE(game->currentMusic->Loops());
    EXPECT_TRUE(game->currentMusic->Streamed());
    TChannelPtr reference;
    // Plays the track as an ordinary sound at full volume to get a reference for the music volume.
    game->PlayGameSound(game->currentMusic, reference, 1.0f, 1.0f);
    const float fullPeak = PeakOver(50);
    game->StopSound(reference);

    game->PlayMusic();
    // Music is played at 0.4 of full volume.
    EXPECT_NEAR(PeakOver(50) / fullPeak, 0.4f, 0.03f);
    Advance(800);
    const TChannelPtr first = game->musicChannel;
    game->PlayMusic();
    EXPECT_EQ(ChannelPlaying(first), 0);
    // A restarted one-second track has a second to go; a continued one would end sooner.
    Advance(990);
    EXPECT_EQ(ChannelPlaying(game->musicChannel), 1);
}

TEST_F(TGameSoundTest, TrackPlayedOnceEndsAndStaysInItsChannel) {
    game->LoadMusic("track.ogg", 0);
    game->PlayMusic();
    const TChannelPtr channel = game->musicChannel;
    Advance(1100);
    EXPECT_EQ(ChannelPlaying(channel), 0);
    // As with StopSound, only a channel that is still playing is cleared; this one ended after a
    // second.
    game->StopMusic();
    EXPECT_EQ(game->musicChannel, channel);
}

TEST_F(TGameSoundTest, WithMusicOffLoadingAndPlayingDoNothingButStoppingStillStops) {
    game->LoadMusic("track.ogg", 1);
    game->PlayMusic();
    const TSoundPtr loaded = game->currentMusic;
    const TChannelPtr playing = game->musicChannel;
    game->music = 0;
    // The second track really exists, so if the current one stays, the music switch is the reason
    // and not a failed load.
    files.Write("Music/other.ogg", soundfiles::Ogg(soundfiles::Tone(0.5, RATE), 1, RATE));
    game->LoadMusic("other.ogg", 1);
    EXPECT_EQ(game->currentMusic, loaded);
    game->PlayMusic();
    EXPECT_EQ(game->musicChannel, playing);
    EXPECT_EQ(ChannelPlaying(playing), 1);
    // Stopping ignores the switch, so music that was started earlier can still be silenced after
    // it is turned off.
    game->StopMusic();
    EXPECT_EQ(game->musicChannel, nullptr);
    EXPECT_EQ(ChannelPlaying(playing), 0);
}

TEST_F(TGameSoundTest, MissingFilesLoadAsNullWithoutANotice) {
    auto cut = soundfiles::Ogg(soundfiles::Tone(1.0, RATE), 1, RATE);
    // Half an Ogg file begins like a valid one but breaks off; it has to load as null, just as a
    // missing file does.
    cut.resize(cut.size() / 2);
    files.Write("Music/cut.ogg", cut);
    testing::internal::CaptureStdout();
    game->LoadMusic("cut.ogg", 1);
    EXPECT_EQ(game->currentMusic, nullptr);
    game->LoadMusic("missing.ogg", 1);
    EXPECT_EQ(game->LoadGameSound("missing.wav", 0), nullptr);
    game->music = 0;
    // The switch covers music only; effects still load with it off.
    EXPECT_NE(game->LoadGameSound("blip.wav", 0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(game->currentMusic, nullptr);
}

// A sound or track is read once a run: loaded again it is the same one, even
// once its file is gone. A file that was missing is looked for again.
TEST_F(TGameSoundTest, SoundsAndTracksAreReadOnceAndAMissingOneIsLookedForAgain) {
    game->LoadMusic("track.ogg", 1);
    const auto track = game->currentMusic;
    ASSERT_NE(track, nullptr);
    // Cleared so that finding the same track again below proves a fresh load found it, not that
    // the old value was left in place.
    game->currentMusic = nullptr;
    std::filesystem::remove(files.Path() / "Sound" / "blip.wav");
    std::filesystem::remove(files.Path() / "Music" / "track.ogg");
    EXPECT_EQ(game->LoadGameSound("blip.wav", 0), effect);
    game->LoadMusic("track.ogg", 1);
    EXPECT_EQ(game->currentMusic, track);
    // The flags are part of what identifies a sound. The looped variant was not read before, and
    // its file is gone by now.
    EXPECT_EQ(game->LoadGameSound("blip.wav", 1), nullptr) << "looped, it is another sound";

    // A failed load isn't remembered, so the same name succeeds once the file has been written.
    EXPECT_EQ(game->LoadGameSound("late.wav", 0), nullptr);
    files.Write("Sound/late.wav", soundfiles::Wav(soundfiles::Tone(0.5, RATE), 1, RATE));
    EXPECT_NE(game->LoadGameSound("late.wav", 0), nullptr);
}

TEST_F(TGameSoundTest, PlayMusicWithNoTrackLoadedDoesNothing) {
    game->LoadMusic("missing.ogg", 1);
    game->PlayMusic();
    EXPECT_EQ(game->musicChannel, nullptr);
    EXPECT_EQ(device.ActiveChannels(), 0);
    // Stopping with no channel set must be harmless as well.
    game->StopMusic();
}

// The next screen's track is missing: the looping game music must not go on
// under the title, nor a fanfare run into the next level. Silence instead.
TEST_F(TGameSoundTest, AMissingNextTrackStopsWhatPlays) {
    const std::pair<const char*, int> playing[] = {{"looping game music", 1},
                                                   {"a fanfare played once", 0}};
    for (auto [what, flags] : playing) {
        SCOPED_TRACE(what);
        game->LoadMusic("track.ogg", flags);
        game->PlayMusic();
        const TChannelPtr before = game->musicChannel;
        Advance(100);
        // 100 ms into a one-second track, even the version played once is still sounding, so the
        // silence below comes from the calls and not from its end.
        ASSERT_EQ(ChannelPlaying(before), 1);

        game->LoadMusic("missing.ogg", 1);
        // With no track loaded, PlayMusic still stops the old channel and clears the variable
        // before it has nothing to start.
        game->PlayMusic();
        EXPECT_EQ(ChannelPlaying(before), 0);
        EXPECT_EQ(game->musicChannel, nullptr);
        EXPECT_EQ(PeakOver(50), 0.0f);
    }
}
