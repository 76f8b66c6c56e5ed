#pragma once
#include <functional>
#include <map>
#include <string>

#include "rewards/rob/RobRecords.h"

namespace TR::Rob {

// The rob replies' handlers by reply type; one action per type, the last one added wins.
class GCHandler {
public:
    using Action = std::function<void(const GCData&)>;
    static inline std::map<std::string, Action> _messagesEventDic;

    static void AddHandler(const std::string& key, Action handler) { _messagesEventDic[key] = std::move(handler); }
    static void RemoveHandler(const std::string& key) { _messagesEventDic.erase(key); }
    static bool HasHandler(const std::string& key) { return _messagesEventDic.count(key) != 0; }
    // Runs the action registered for `type`, if there is one.
    static void Handler(const std::string& type, const GCData& data)
    {
        auto it = _messagesEventDic.find(type);
        if (it != _messagesEventDic.end() && it->second) it->second(data);
    }
};

}  // namespace TR::Rob
