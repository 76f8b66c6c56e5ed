#pragma once
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

// A reference to an object or class on the platform side (a Java object, class or proxy).
struct BridgeHandle {
    int id = 0;             // 0: no object
    std::string className;  // the Java class (or interface, for proxies)
    explicit operator bool() const { return id != 0; }
    bool operator==(const BridgeHandle&) const = default;
};

// One argument of a bridge call: null, text, bool, int, float or a platform object.
using BridgeArg = std::variant<std::monostate, std::string, bool, int, float, BridgeHandle>;

// One recorded bridge call.
struct BridgeCall {
    std::string className;  // the class called, or the class of the object called
    std::string member;
    std::vector<BridgeArg> args;
    bool isStatic = true;
    int target = 0;  // the object's handle id for instance calls
    // "Class.member(args)", strings quoted.
    std::string Describe() const;
};

// The platform bridge: static and instance calls into the maker's Android classes by class and
// member name. This desktop implementation performs nothing: it logs each call as
// "AndroidBridge: Class.member(args)", records it in order, and answers handles and the
// results set for it (empty text by default). Thread-safe.
class AndroidBridge {
public:
    using Args = std::vector<BridgeArg>;

    // A static method without a result.
    static void CallStatic(const std::string& className, const std::string& member, Args args = {});
    // A static method called through a class handle from FindClass.
    static void CallStatic(const BridgeHandle& classHandle, const std::string& member, Args args = {});
    // A static method answering an object (of `resultClass`; the called class when empty).
    static BridgeHandle CallStaticObject(const std::string& className, const std::string& member, Args args = {},
                                         const std::string& resultClass = "");
    // A static method answering text.
    static std::string CallStaticString(const std::string& className, const std::string& member, Args args = {});
    // An instance method without a result.
    static void Call(const BridgeHandle& object, const std::string& member, Args args = {});
    // An instance method answering text; "" when called on no object.
    static std::string CallString(const BridgeHandle& object, const std::string& member, Args args = {});
    // An instance method answering an object of `resultClass`.
    static BridgeHandle CallObject(const BridgeHandle& object, const std::string& member, Args args = {},
                                   const std::string& resultClass = "java.lang.Object");

    // A handle to a class (no call is made).
    static BridgeHandle FindClass(const std::string& className);
    // The running activity (no call is made).
    static BridgeHandle CurrentActivity();
    // A platform-side proxy implementing `interfaceName` (no call is made).
    static BridgeHandle NewProxy(const std::string& interfaceName);

    // The calls made so far, oldest first.
    static std::vector<BridgeCall> Calls();
    static void ClearCalls();
    // What the desktop answers for a text-returning member, static or instance (tests, the driver).
    static void SetStringResult(const std::string& className, const std::string& member, const std::string& value);
    static void ClearResults();

private:
    static BridgeHandle NewHandle(const std::string& className);
    static void Record(BridgeCall call);
};
