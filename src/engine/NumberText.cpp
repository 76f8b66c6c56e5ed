#include "engine/NumberText.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {

std::string NonFinite(double value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// The shortest digits fmt writes ("1.25e-07", "3e+20", "12.5"), laid out without an exponent.
std::string FixedFromShortest(const std::string& shortest)
{
    size_t e = shortest.find_first_of("eE");
    if (e == std::string::npos || !std::isdigit(static_cast<unsigned char>(shortest.back()))) return shortest;
    std::string mantissa = shortest.substr(0, e);
    int exponent = std::stoi(shortest.substr(e + 1));
    std::string sign;
    if (!mantissa.empty() && mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    size_t dot = mantissa.find('.');
    int intDigits = int(dot == std::string::npos ? mantissa.size() : dot);
    std::string digits = mantissa;
    if (dot != std::string::npos) digits.erase(dot, 1);
    int point = intDigits + exponent;  // digits before the decimal point
    if (point <= 0) return sign + "0." + std::string(size_t(-point), '0') + digits;
    if (point >= int(digits.size())) return sign + digits + std::string(size_t(point) - digits.size(), '0');
    return sign + digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
}

template <typename T>
std::string FixedText(T value)
{
    if (!std::isfinite(value)) return NonFinite(value);
    // A whole number is written with all its digits, as exact as the value holds them
    // ("16935120152049061560582144", not the shortest digits padded with zeros).
    if (std::trunc(value) == value) return fmt::format("{:.0f}", double(value));
    return FixedFromShortest(fmt::format("{}", value));
}

}  // namespace

std::string NumberText::Shortest(float value)
{
    if (!std::isfinite(value)) return NonFinite(value);
    // to_chars takes the shorter of the plain and the scientific layout, the plain one on a tie;
    // the scientific one has the shortest digits.
    const std::string plain = FixedText(value);
    std::string sign, unsigned_ = FixedFromShortest(fmt::format("{}", value));
    if (unsigned_[0] == '-') {
        sign = "-";
        unsigned_.erase(0, 1);
    }
    size_t dot = unsigned_.find('.');
    std::string intPart = unsigned_.substr(0, dot);
    std::string digits = intPart + (dot == std::string::npos ? "" : unsigned_.substr(dot + 1));
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return plain;  // zero
    int exponent = int(intPart.size()) - 1 - int(first);
    digits.erase(0, first);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string scientific = sign + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") +
                             (exponent < 0 ? "e-" : "e+") + (std::abs(exponent) < 10 ? "0" : "") +
                             std::to_string(std::abs(exponent));
    return scientific.size() < plain.size() ? scientific : plain;
}

std::string NumberText::Fixed(float value)
{
    return FixedText(value);
}

std::string NumberText::Fixed(double value)
{
    return FixedText(value);
}

}  // namespace engine
