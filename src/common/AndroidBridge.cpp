/*
 * Stands in for platform calls by logging and recording them in one shared, mutex-guarded state.
 * The calling methods build a BridgeCall, pass it to Record, and then answer with a fresh handle
 * or with text looked up by class and member. FindClass, CurrentActivity and NewProxy hand out
 * handles without recording anything. Record and NewHandle take the lock themselves, and the mutex
 * is not recursive, so neither may be called while it is held.
 */
#include "common/AndroidBridge.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace {
struct BridgeState {
    std::mutex mutex;
    std::vector<BridgeCall> calls;
    // Keyed by class and member only: arguments and the target object play no part, so static and
    // instance calls of the same name share one answer.
    std::map<std::pair<std::string, std::string>, std::string> stringResults;
    // Starts at 1 because id 0 means "no object".
    int nextHandle = 1;
};

BridgeState& State()
{
    // Never deleted, so a thread still running during static destruction finds it intact.
    static BridgeState* state = new BridgeState();  // used by platform threads until the end
    return *state;
}

std::string DescribeArg(const BridgeArg& arg)
{
    // One overload for each type of BridgeArg; a new alternative in the variant needs one here
    // too, or std::visit may fail to compile or convert the value to another type.
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const BridgeHandle& h) const { return fmt::format("<{}#{}>", h.className, h.id); }
    };
    return std::visit(Visitor{}, arg);
}
}  // namespace

std::string BridgeCall::Describe() const
{
    // Example: class "A", member "b" and the arguments "x", true and a handle to class "C" with id
    // 3 give A.b("x", true, <C#3>).
    std::string out = className + "." + member + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += DescribeArg(args[i]);
    }
    return out + ")";
}

void AndroidBridge::Record(BridgeCall call)
{
    // Logged before the lock is taken, which keeps the mutex free during output, and before the
    // move below empties `call`.
    engine::Log::Info("AndroidBridge: " + call.Describe());
    std::lock_guard lock(State().mutex);
    State().calls.push_back(std::move(call));
}

BridgeHandle AndroidBridge::NewHandle(const std::string& className)
{
    std::lock_guard lock(State().mutex);
    return BridgeHandle{State().nextHandle++, className};
}

void AndroidBridge::CallStatic(const std::string& className, const std::string& member, Args args)
{
    Record({className, member, std::move(args), true, 0});
}

void AndroidBridge::CallStatic(const BridgeHandle& classHandle, const std::string& member, Args args)
{
    // Only the handle's class name is used; the record has target 0, the same as a call by name.
    Record({classHandle.className, member, std::move(args), true, 0});
}

BridgeHandle AndroidBridge::CallStaticObject(const std::string& className, const std::string& member, Args args,
                                             const std::string& resultClass)
{
    Record({className, member, std::move(args), true, 0});
    return NewHandle(resultClass.empty() ? className : resultClass);
}

std::string AndroidBridge::CallStaticString(const std::string& className, const std::string& member, Args args)
{
    Record({className, member, std::move(args), true, 0});
    // Locked only after Record has returned, since Record locks the same mutex.
    std::lock_guard lock(State().mutex);
    auto it = State().stringResults.find({className, member});
    return it == State().stringResults.end() ? std::string() : it->second;
}

void AndroidBridge::Call(const BridgeHandle& object, const std::string& member, Args args)
{
    // A call on an empty handle is logged as an error and left out of the recorded calls.
    if (!object) {
        engine::Log::Error("AndroidBridge: " + member + " called on no object");
        return;
    }
    Record({object.className, member, std::move(args), false, object.id});
}

std::string AndroidBridge::CallString(const BridgeHandle& object, const std::string& member, Args args)
{
    if (!object) {
        engine::Log::Error("AndroidBridge: " + member + " called on no object");
        return "";
    }
    Record({object.className, member, std::move(args), false, object.id});
    std::lock_guard lock(State().mutex);
    auto it = State().stringResults.find({object.className, member});
    return it == State().stringResults.end() ? std::string() : it->second;
}

BridgeHandle AndroidBridge::CallObject(const BridgeHandle& object, const std::string& member, Args args,
                                       const std::string& resultClass)
{
    if (!object) {
        engine::Log::Error("AndroidBridge: " + member + " called on no object");
        // The empty handle makes a further call on the result end in the same error path instead
        // of being recorded.
        return {};
    }
    Record({object.className, member, std::move(args), false, object.id});
    return NewHandle(resultClass);
}

BridgeHandle AndroidBridge::FindClass(const std::string& className)
{
    // Each lookup takes a new id, so two handles to the same class do not compare equal.
    return NewHandle(className);
}

BridgeHandle AndroidBridge::CurrentActivity()
{
    return NewHandle("android.app.Activity");
}

BridgeHandle AndroidBridge::NewProxy(const std::string& interfaceName)
{
    return NewHandle(interfaceName);
}

std::vector<BridgeCall> AndroidBridge::Calls()
{
    std::lock_guard lock(State().mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    return State().calls;
}

void AndroidBridge::ClearCalls()
{
    std::lock_guard lock(State().mutex);
    // Handle numbering and the set text results stay as they are, so handles from before remain
    // distinct from later ones.
    State().calls.clear();
}

void AndroidBridge::SetStringResult(const std::string& className, const std::string& member, const std::string& value)
{
    std::lock_guard lock(State().mutex);
    // Replaces an earlier answer for the same pair; it stays until it is set again or ClearResults
    // runs.
    State().stringResults[{className, member}] = value;
}

void AndroidBridge::ClearResults()
{
    std::lock_guard lock(State().mutex);
    State().stringResults.clear();
}
