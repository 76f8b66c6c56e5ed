/*
 * Strips the framing from a report body and hands back the payload as text. The body's size alone
 * selects the short or the long form; the zero bytes and, in the long form, the declared length
 * must then agree with it. Both branches meet at one UTF-8 check, and `ok` is set only after it.
 */
#include "ReportFraming.h"

#include <cstdint>

#include <fmt/format.h>

#include "Utf8Text.h"

namespace mahjong::server {

namespace {

constexpr size_t kShortTrailer = 4;
constexpr size_t kLongHeader = 6;
constexpr size_t kLongTrailer = 2;
// The smallest payload sent in the long form is one byte more than the largest short one.
constexpr size_t kLongPayloadMin = ReportFraming::kShortBodyMax - kShortTrailer + 1;
// 32767 - 4 + 1 = 32764 payload bytes, plus 6 and 2 of framing, makes 32772. Bodies of 32768 to
// 32771 bytes therefore fit neither form.
constexpr size_t kLongBodyMin = kLongPayloadMin + kLongHeader + kLongTrailer;

bool AllZero(std::string_view bytes)
{
    for (char c : bytes)
        if (c != '\0') return false;
    return true;
}

ReportFraming::Result Fail(std::string error)
{
    ReportFraming::Result result;
    result.error = std::move(error);
    return result;
}

}  // namespace

ReportFraming::Result ReportFraming::Decode(std::string_view body)
{
    const size_t size = body.size();
    Result result;
    // Guards the unsigned subtractions below, which would wrap around. A body of exactly four zero
    // bytes passes with an empty payload.
    if (size < kShortTrailer)
        return Fail(fmt::format("report body of {} bytes is too short: it must end in four zero bytes", size));
    if (size <= kShortBodyMax) {
        if (!AllZero(body.substr(size - kShortTrailer)))
            return Fail(fmt::format("report body of {} bytes must end in four zero bytes", size));
        result.form = Form::Short;
        result.payload = std::string(body.substr(0, size - kShortTrailer));
    } else if (size < kLongBodyMin) {
        return Fail(
            fmt::format("report body of {} bytes fits neither framing (short bodies are at most {} "
                        "bytes, long bodies at least {})",
                        size, kShortBodyMax, kLongBodyMin));
    } else {
        if (!AllZero(body.substr(0, 2)))
            return Fail(fmt::format("long report body of {} bytes must start with two zero bytes", size));
        uint64_t declared = 0;
        // The cast stops bytes from 0x80 up being sign-extended where char is signed. Bytes 00 00
        // 80 04 give 0x8004, or 32772: the whole body, framing included.
        for (size_t k = 2; k < kLongHeader; ++k) declared = (declared << 8) | static_cast<unsigned char>(body[k]);
        if (declared != size)
            return Fail(fmt::format("long report body declares {} bytes but carries {}", declared, size));
        if (!AllZero(body.substr(size - kLongTrailer)))
            return Fail(fmt::format("long report body of {} bytes must end in two zero bytes", size));
        result.form = Form::Long;
        result.payload = std::string(body.substr(kLongHeader, size - kLongHeader - kLongTrailer));
    }
    if (!Utf8Text::IsValid(result.payload)) return Fail("report payload is not valid UTF-8 text");
    result.ok = true;
    return result;
}

const char* ReportFraming::FormName(Form form)
{
    return form == Form::Short ? "short" : "long";
}

}  // namespace mahjong::server
