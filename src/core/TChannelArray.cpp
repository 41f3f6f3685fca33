#include "core/TChannelArray.h"

#include "platform/api/Sound.h"

std::shared_ptr<TChannelArray> TChannelArray::Create(int count) {
    auto pool = std::make_shared<TChannelArray>();
    for (int i = 0; i < count; ++i) {
        pool->AddLast(std::make_shared<TChannel>());
    }
    pool->currentChannel = As<TChannel>(pool->First());
    return pool;
}

TChannelPtr TChannelArray::After(const TChannelPtr& channel) const {
    bool found = false;
    for (const auto& member : *this) {
        if (found) {
            return As<TChannel>(member);
        }
        found = member == channel;
    }
    return As<TChannel>(First());
}

TChannelPtr TChannelArray::GetChannel() {
    const TChannelPtr start = currentChannel;
    for (int step = 0; step < Count(); ++step) {
        currentChannel = After(currentChannel);
        // The starting member is never tested itself, so a pool of one always gives null.
        if (currentChannel == start) {
            return nullptr;
        }
        if (!ChannelPlaying(currentChannel)) {
            return currentChannel;
        }
    }
    return nullptr;
}

int TChannelArray::Kill() {
    for (const auto& member : *this) {
        StopChannel(As<TChannel>(member));
    }
    Clear();
    // After this GetChannel finds a count of 0 and returns null.
    currentChannel.reset();
    return 0;
}

int TChannelArray::StopSingleChannel(const TChannelPtr& channel) {
    StopChannel(channel);
    Remove(channel);
    auto placeholder = std::make_shared<TChannel>();
    AddLast(placeholder);
    // The placeholder is last in the list, so the next search wraps round to the first member.
    currentChannel = placeholder;
    return 0;
}
