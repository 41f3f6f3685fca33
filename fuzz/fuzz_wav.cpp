// Feeds arbitrary bytes to the WAVE decoder, as the sound loader does with a
// file it has read whole.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "platform/media/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (!LooksLikeWav(bytes)) {
        return 0;
    }
    const auto audio = DecodeWav(bytes);
    if (!audio) {
        return 0;
    }
    RequireSoundAudio(*audio);
    FUZZ_REQUIRE(audio->samples.size() <= size);
    return 0;
}
