#include "rewards/net/MessageBuffer.h"
#include "engine/Engine.h"

#include <algorithm>

namespace tovrel {

bool MessageBuffer::HasBufferedMessage() const
{
    // Count releases the lock before returning, so the answer stays true only while no other
    // thread takes messages.
    return Count() > 0;
}

size_t MessageBuffer::Count() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return messageQueue.size();
}

void MessageBuffer::Clear()
{
    std::lock_guard<std::mutex> hold(lock_);
    messageQueue.clear();
}

Message MessageBuffer::GetBufferedMessage()
{
    std::lock_guard<std::mutex> hold(lock_);
    if (messageQueue.empty()) return Message("", {});
    Message m = std::move(messageQueue.front());
    messageQueue.pop_front();
    return m;
}

void MessageBuffer::DecodeMsg(const std::vector<uint8_t>& receiveBytes, const std::string& type, size_t size,
                              MessageBuffer& msgQueue)
{
    if (size == 0) return;
    size = std::min(size, receiveBytes.size());
    std::vector<uint8_t> payload(receiveBytes.begin(), receiveBytes.begin() + static_cast<std::ptrdiff_t>(size));
    {
        std::lock_guard<std::mutex> hold(msgQueue.lock_);
        msgQueue.messageQueue.emplace_back(type, std::move(payload));
    }
    engine::Engine::Wake();  // the reply is taken in a frame of its own
}

void MessageBuffer::DecodeMsg(const std::vector<uint8_t>& receiveBytes, const std::string& type)
{
    if (receiveBytes.empty()) return;
    DecodeMsg(receiveBytes, type, receiveBytes.size(), *this);
}

}  // namespace tovrel
