#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rewards/net/MessageBuffer.h"

namespace tovrel {

// The transport of the red-packet and rob requests: one POST of the JSON payload followed by
// four zero bytes, with the headers "gamePackage" and "deviceudid" and nothing else. Requests
// run on thread-pool workers; each whole status-200 reply is queued, on the main thread, as one
// Message under the sender's type tag. Failures (no reply, a timeout) run the error action on
// the main thread and queue nothing; a non-200 status or an empty body queues nothing.
class NetworkManager {
public:
    // The shared buffer of the red-packet replies (created by Init).
    static inline std::shared_ptr<MessageBuffer> messsageBuffer;
    // Subscribers run, on the main thread, after a request failed.
    static inline std::vector<std::function<void()>> errorHandlerAction;
    // The "gamePackage" header value; the application's identifier when unset or empty.
    static inline std::function<std::string()> packageName;

    // Creates the shared buffer (kept when it exists) and the dispatcher; main thread.
    static void Init();
    // Sends `payload` to `serverURL`; the reply is queued in the shared buffer under `type`.
    static void SendMessage(const std::string& serverURL, const std::string& type, const std::vector<uint8_t>& payload,
                            int timeout);
    // As above, queued in `_message` (held until the reply lands).
    static void SendMessage(const std::string& serverURL, const std::string& type, const std::vector<uint8_t>& payload,
                            int timeout, std::shared_ptr<MessageBuffer> _message);
    static bool HasBufferedMessage();
    // The oldest message of the shared buffer; check HasBufferedMessage first.
    static Message GetBufferedMessage();
    // The install's persistent device id (the same as the utilities' one).
    static std::string GetUDID();
    // Unix milliseconds of the current UTC time.
    static int64_t CurrentTimeMillis();
    // Runs the error action's subscribers (main thread).
    static void ErrorCallBack();

    // The request body: the payload followed by four zero bytes.
    static std::vector<uint8_t> Frame(const std::vector<uint8_t>& payload);
    // The package name sent in the header.
    static std::string GamePackage();
    // Forgets the buffer and the subscribers (tests).
    static void ResetForTests();
};

}  // namespace tovrel
