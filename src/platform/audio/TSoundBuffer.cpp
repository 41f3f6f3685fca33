/*
 * Copies samples into an OpenAL buffer and ties its lifetime to the object, with a weak reference
 * to the device deciding whether there is still anything to delete.
 */
#include "platform/audio/TSoundBuffer.h"

#include <AL/al.h>

#include <cstdint>

std::unique_ptr<TSoundBuffer> TSoundBuffer::Create(const TAudioData& audio,
                                                   std::weak_ptr<const TAudioDevice> device) {
    // Clears any error left by earlier calls, so the check below reports on alGenBuffers alone.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        return nullptr;
    }
    std::unique_ptr<TSoundBuffer> buffer(new TSoundBuffer(id, std::move(device)));
    const ALenum format = audio.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, format, audio.samples.data(),
                 static_cast<ALsizei>(audio.samples.size() * sizeof(int16_t)), audio.rate);
    if (alGetError() != AL_NO_ERROR) {
        // Returning here destroys buffer, whose destructor gives the id back.
        return nullptr;
    }
    return buffer;
}

TSoundBuffer::TSoundBuffer(unsigned id, std::weak_ptr<const TAudioDevice> device)
    : id_(id), device_(std::move(device)) {}

TSoundBuffer::~TSoundBuffer() {
    if (!device_.expired()) {
        alDeleteBuffers(1, &id_);
    }
}
