// Bodies of the event and error reports. An accepted body frames back to itself.
#include "FuzzTarget.h"
#include "ReportFraming.h"

using mahjong::server::ReportFraming;

namespace {

// Rebuilds a body from its decoded payload. The long form adds eight bytes: two zeros, a four-byte
// big-endian total and two more zeros. A 300-byte payload totals 308, written as 00 00 01 34.
std::string Frame(const std::string& payload, ReportFraming::Form form)
{
    if (form == ReportFraming::Form::Short) return payload + std::string(4, '\0');
    const size_t total = payload.size() + 8;
    std::string body(2, '\0');
    for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>((total >> shift) & 0xff));
    return body + payload + std::string(2, '\0');
}

}  // namespace

MAHJONG_FUZZ_TARGET(report_framing)
{
    const std::string body = fuzzing::Text(data, size);
    const auto result = ReportFraming::Decode(body);
    if (!result.ok) {
        FUZZ_CHECK(!result.error.empty());
        return;
    }
    // Either form adds at least four bytes, so the payload must be strictly shorter.
    FUZZ_CHECK(result.payload.size() < body.size());
    FUZZ_CHECK(Frame(result.payload, result.form) == body);
}
