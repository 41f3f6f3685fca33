#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/media/TAudioData.h"

// Whether bytes start like a RIFF WAVE file.
bool LooksLikeWav(std::span<const uint8_t> bytes);
// Decodes an uncompressed PCM WAVE file (8 or 16 bit, mono or stereo). Nothing
// when the file is truncated, lies about its sizes, holds another format or is
// too long to decode whole; then failure, when given, says why.
std::optional<TAudioData> DecodeWav(std::span<const uint8_t> bytes, std::string* failure = nullptr);
