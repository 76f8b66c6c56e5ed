#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace TovrelGames::Utils {

// A named value offered to EvalExpression.
using EvalValue = std::variant<bool, int, int64_t, float, double, std::string>;

// Evaluates configuration conditions such as "level >= 5 && RAND < 30" (grammar in
// ExpressionEvaluator.h).
class EvalUtils {
public:
    // The truth of `expression` over `values` plus "RAND", a uniform draw from 0 to 99. Logs each
    // value as "key=<name>, value=<value>". A missing, empty or malformed expression, an unknown
    // name, a type mismatch or a value named RAND is logged as an error and answers false.
    static bool EvalExpression(const std::optional<std::string>& expression,
                               const std::map<std::string, EvalValue>& values);
};

}  // namespace TovrelGames::Utils
