#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

// Process-wide log: every line goes to standard error and to each subscriber, with its
// condition (the message), a stack trace (errors, exceptions and asserts only; empty otherwise) and its type.
// Thread-safe.
class Log {
public:
    using Subscriber = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Exception(const std::string& message);

    // Adds a subscriber; returns an id for Unsubscribe. Subscribers run on the thread that logged.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);

    // The last `count` lines in "[type] message" form, oldest first (the driver's `log`).
    static std::vector<std::string> Recent(size_t count);

    // When false, lines are not echoed to standard error (subscribers still run). Default true.
    static void SetEcho(bool echo);

    static const char* TypeName(LogType type);
};

}  // namespace engine
