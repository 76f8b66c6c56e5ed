#include "common/EvalUtils.h"

#include <fmt/format.h>

#include <cctype>

#include "common/ExpressionEvaluator.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace TovrelGames::Utils {

namespace {
using Value = ExpressionEvaluator::Value;

// One column per value: truth values, 64-bit integers, doubles (float and double) and texts
// keep their kind; anything else becomes a 32-bit integer with the type error logged.
Value Column(const EvalValue& v)
{
    struct Visitor {
        Value operator()(bool b) const { return Value::Bool(b); }
        Value operator()(int64_t i) const { return Value::Int(i); }
        Value operator()(float f) const { return Value::Double(f); }
        Value operator()(double d) const { return Value::Double(d); }
        Value operator()(const std::string& s) const { return Value::String(s); }
        Value operator()(int i) const
        {
            // A plain int is still usable: the error is logged, but evaluation goes on with the
            // number. Passing int64_t avoids the message.
            engine::Log::Error("EvalExpression GetType Error!");
            return Value::Int(i);
        }
    };
    return std::visit(Visitor{}, v);
}

// Names are matched ignoring case, so any spelling of RAND would clash with the draw.
bool IsRandName(const std::string& name)
{
    if (name.size() != 4) return false;
    // The cast matters because toupper is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (size_t i = 0; i < 4; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "RAND"[i]) return false;
    return true;
}

// Used for the log line only; texts appear without quotes.
std::string Describe(const EvalValue& v)
{
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int i) const { return std::to_string(i); }
    };
    return std::visit(Visitor{}, v);
}
}  // namespace

bool EvalUtils::EvalExpression(const std::optional<std::string>& expression,
                               const std::map<std::string, EvalValue>& values)
{
    if (!expression) {
        engine::Log::Error("EvalExpression: no expression given");
        return false;
    }
    std::map<std::string, Value> columns;
    for (auto& [name, value] : values) {
        if (IsRandName(name)) {
            engine::Log::Error("EvalExpression: the name RAND is reserved for the random draw");
            return false;
        }
        columns[name] = Column(value);
        engine::Log::Info("key=" + name + ", value=" + Describe(value));
    }
    columns["RAND"] = Value::Int(engine::Random::Range(0, 100));
    try {
        return ExpressionEvaluator::Evaluate(*expression, columns);
    } catch (const ExpressionError& e) {
        engine::Log::Error(std::string("EvalExpression: ") + e.what() + " in \"" + *expression + "\"");
        return false;
    }
}

}  // namespace TovrelGames::Utils
