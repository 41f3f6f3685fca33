#pragma once

#include <string>

#include "platform/audio/TChannel.h"
#include "platform/audio/TSound.h"

// Starts opening the sound device on a worker, so the first sound loaded finds it
// open (waiting for it if need be) and the game thread is free meanwhile; call
// it once the backend is chosen. Where threads cannot be had (a browser page) it
// does nothing: the device opens with the first sound, as without it.
void PrepareSoundDevice();
// Loads a WAV (PCM, 8 or 16 bit, mono or stereo) or Ogg Vorbis file; flags 1
// makes it loop for as long as its channel plays. Null when the file is
// missing or is not a sound this layer can read.
TSoundPtr LoadSound(const std::string& path, int flags = 0);
// As LoadSound, for long sounds such as music: an Ogg Vorbis file is only read
// and checked here (its headers, its end and its first moments), and decoded a
// little at a time while it plays. Other files load whole as with LoadSound.
TSoundPtr StreamSound(const std::string& path, int flags = 0);
// A new channel with sound ready at its start but paused. A channel passed in
// is stopped first. A null sound gives a null channel.
TChannelPtr CueSound(const TSoundPtr& sound, const TChannelPtr& channel = nullptr);
// 1.0 full loudness.
int SetChannelVolume(const TChannelPtr& channel, float volume);
// Speed factor, 1.0 the sound's own.
int SetChannelRate(const TChannelPtr& channel, float rate);
// Starts a cued channel.
int ResumeChannel(const TChannelPtr& channel);
// 1 from the cue until the sound ends or is stopped, otherwise 0.
int ChannelPlaying(const TChannelPtr& channel);
// Silence at once.
int StopChannel(const TChannelPtr& channel);
// Brings a mix rendered into memory (no sound device) up to the present, as
// every sound call does; the display calls it each frame.
void UpdateSoundMix();
