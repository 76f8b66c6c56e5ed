/*
 * Sends POST requests from pool workers and hands their outcome back to the main thread. A send
 * resolves the target buffer, fills in the request completely and then queues it, and the
 * request's two callbacks do no more than enqueue work on the dispatcher. Decoding into the buffer
 * and running the failure subscribers therefore happen on the main thread, where callers poll for
 * messages. The shared buffer is created on demand by the first send that needs it.
 */
#include "rewards/net/NetworkManager.h"

#include "common/GameUtils.h"
#include "common/ServerReply.h"
#include "common/TovrelMainThreadDispatcher.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/ThreadPool.h"
#include "engine/WallClock.h"
#include "rewards/net/ByteBuffer.h"
#include "rewards/net/HTTPRequest.h"

namespace tovrel {

void NetworkManager::Init()
{
    if (!messsageBuffer) messsageBuffer = std::make_shared<MessageBuffer>();
    // Replies reach the buffer through the dispatcher; made here, on the main thread.
    MainThreadDispatcher::EnsureCreated();
}

std::vector<uint8_t> NetworkManager::Frame(const std::vector<uint8_t>& payload)
{
    ByteBuffer buffer(payload.size() + 4);
    buffer.Put(payload);
    buffer.Flip();
    // Zero-filled in advance, so the bytes past the payload stay zero: 10 payload bytes give a
    // 14-byte body.
    std::vector<uint8_t> body(payload.size() + 4, 0);
    buffer.Get(body);
    return body;
}

std::string NetworkManager::GamePackage()
{
    // Calling an unset std::function throws, so it is tested first.
    std::string name = packageName ? packageName() : std::string();
    return name.empty() ? engine::Application::identifier : name;
}

void NetworkManager::SendMessage(const std::string& serverURL, const std::string& type,
                                 const std::vector<uint8_t>& payload, int timeout)
{
    Init();
    SendMessage(serverURL, type, payload, timeout, messsageBuffer);
}

void NetworkManager::SendMessage(const std::string& serverURL, const std::string& type,
                                 const std::vector<uint8_t>& payload, int timeout,
                                 std::shared_ptr<MessageBuffer> _message)
{
    // The reply callback dereferences the target, so a null one is replaced by the shared buffer
    // before the capture.
    if (!_message) {
        Init();
        _message = messsageBuffer;
    }
    auto request = std::make_shared<HTTPRequest>(
        serverURL, "POST", timeout, [type, target = _message](const HTTPResponse& response) {
            if (!response.hasBytes) return;
            // The response is just a reference here and decoding runs later, so the bytes are
            // copied; the shared pointer spares further copies when the task itself is copied.
            auto bytes = std::make_shared<std::vector<uint8_t>>(response.responseBytes);
            MainThreadDispatcher::Enqueue(
                [bytes, type, target] { MessageBuffer::DecodeMsg(*bytes, type, bytes->size(), *target); });
        });
    request->AddHeader("gamePackage", GamePackage());
    request->AddHeader("deviceudid", GetUDID());
    request->postBytes = Frame(payload);
    // Red-packet and rob replies are a few kilobytes; a huge one fails like a lost connection.
    request->maxReplyBytes = serverreply::kMaxBytes;
    request->onFailure = [] { MainThreadDispatcher::Enqueue([] { ErrorCallBack(); }); };
    // A worker may start at once, so headers, body, limit and failure callback must be set before
    // this line. The captured pointer keeps the request alive while it runs.
    engine::ThreadPool::QueueUserWorkItem([request] { request->Start(); });
}

bool NetworkManager::HasBufferedMessage()
{
    return messsageBuffer && messsageBuffer->HasBufferedMessage();
}

Message NetworkManager::GetBufferedMessage()
{
    // Without a buffer the caller gets a message with an empty type and no content instead of a
    // null dereference.
    if (!messsageBuffer) return Message("", {});
    return messsageBuffer->GetBufferedMessage();
}

std::string NetworkManager::GetUDID()
{
    return TovrelGames::Utils::GameUtils::GetUDID();
}

int64_t NetworkManager::CurrentTimeMillis()
{
    return engine::WallClock::UnixMillis();
}

void NetworkManager::ErrorCallBack()
{
    // Copied: a subscriber may subscribe again.
    auto subscribers = errorHandlerAction;
    for (auto& action : subscribers)
        if (action) engine::GuardedCall("NetworkManager.errorHandlerAction", action);
}

void NetworkManager::ResetForTests()
{
    messsageBuffer.reset();
    errorHandlerAction.clear();
    packageName = nullptr;
}

}  // namespace tovrel
