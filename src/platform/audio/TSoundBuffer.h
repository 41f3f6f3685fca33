#pragma once

#include <memory>

#include "platform/media/TAudioData.h"

class TAudioDevice;

// A sound's samples in a buffer of the sound device. The buffer is freed with
// the object, unless the device was closed first and took it along.
class TSoundBuffer {
public:
    // Null when the device cannot take the samples; its context must be current.
    static std::unique_ptr<TSoundBuffer> Create(const TAudioData& audio,
                                                std::weak_ptr<const TAudioDevice> device);

    TSoundBuffer(const TSoundBuffer&) = delete;
    TSoundBuffer& operator=(const TSoundBuffer&) = delete;
    ~TSoundBuffer();

    unsigned Id() const { return id_; }

private:
    TSoundBuffer(unsigned id, std::weak_ptr<const TAudioDevice> device);

    unsigned id_;
    std::weak_ptr<const TAudioDevice> device_;
};
