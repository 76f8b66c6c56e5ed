#pragma once
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace TovrelGames::Utils {

// Thrown by ExpressionEvaluator for a malformed expression, an unknown name, operands of the
// wrong types, or an expression that is not a condition.
class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Evaluates a small condition language over one row of named values.
//   condition  := or
//   or         := and { ("or" | "||") and }
//   and        := not { ("and" | "&&") not }
//   not        := ("not" | "!") not | comparison
//   comparison := operand [ ("==" | "=" | "!=" | "<>" | "<" | "<=" | ">" | ">=") operand ]
//   operand    := integer | float | 'text' | "text" | true | false | name | [name] | "(" or ")" | "-" number
// Keywords are case-insensitive; a quote inside text is written twice. Names match exactly, or
// else ignoring case. Numbers compare with numbers, texts with texts (ordinal), truth values
// only for (in)equality. Every operand is evaluated, so a type error anywhere is reported.
class ExpressionEvaluator {
public:
    struct Value {
        enum class Kind { Bool, Int, Double, String } kind = Kind::Bool;
        bool b = false;
        int64_t i = 0;
        double d = 0;
        std::string s;
        static Value Bool(bool v)
        {
            Value x;
            x.kind = Kind::Bool;
            x.b = v;
            return x;
        }
        static Value Int(int64_t v)
        {
            Value x;
            x.kind = Kind::Int;
            x.i = v;
            return x;
        }
        static Value Double(double v)
        {
            Value x;
            x.kind = Kind::Double;
            x.d = v;
            return x;
        }
        static Value String(std::string v)
        {
            Value x;
            x.kind = Kind::String;
            x.s = std::move(v);
            return x;
        }
    };

    // The truth value of `expression` over `columns`; throws ExpressionError (see above).
    static bool Evaluate(const std::string& expression, const std::map<std::string, Value>& columns);
};

}  // namespace TovrelGames::Utils
