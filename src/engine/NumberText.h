#pragma once
#include <string>

namespace engine {

// Texts of floating-point numbers exactly as std::to_chars writes them: the shortest digits that
// read back as the same value. Made from fmt's shortest digits, because the browser build's C++
// library has no floating-point to_chars; the desktop's to_chars checks them.
class NumberText {
public:
    // to_chars(value): plain or scientific, whichever is shorter.
    static std::string Shortest(float value);
    // to_chars(value, fixed): never an exponent. Infinities and NaN as to_chars writes them.
    static std::string Fixed(float value);
    static std::string Fixed(double value);
};

}  // namespace engine
