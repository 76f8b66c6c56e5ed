#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace tovrel {

// One received reply: the type tag its sender chose and the whole reply body.
class Message {
public:
    Message(std::string type, std::vector<uint8_t> payload) : mType(std::move(type)), mPayload(std::move(payload)) {}
    std::string mType;
    std::vector<uint8_t> mPayload;
    const std::string& Type() const { return mType; }
    const std::vector<uint8_t>& Payload() const { return mPayload; }
    // The payload read as UTF-8 text.
    std::string Text() const { return std::string(mPayload.begin(), mPayload.end()); }
};

// A first-in first-out queue of replies; every enqueue and dequeue takes the queue's own lock.
class MessageBuffer {
public:
    bool HasBufferedMessage() const;
    // The oldest message; call HasBufferedMessage first (an empty buffer answers an empty message).
    Message GetBufferedMessage();
    // Queues `receiveBytes` under `type` when `size` > 0 (the first `size` bytes).
    static void DecodeMsg(const std::vector<uint8_t>& receiveBytes, const std::string& type, size_t size,
                          MessageBuffer& msgQueue);
    // Queues the whole of `receiveBytes` in this buffer; nothing for an empty reply.
    void DecodeMsg(const std::vector<uint8_t>& receiveBytes, const std::string& type);
    size_t Count() const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::deque<Message> messageQueue;
};

}  // namespace tovrel
