#pragma once
#include <string>
#include <string_view>

namespace mahjong::server {

// Unwraps the body framing shared by the event and error reports: a short form (payload, four zero
// bytes) for payloads under 32764 bytes, and a long form (two zero bytes, the total length as a
// 4-byte big-endian number, payload, two zero bytes) above. The sender picks the form from the
// payload size alone, so a body of the wrong form for its size is rejected rather than guessed at.
class ReportFraming {
public:
    enum class Form { Short, Long };

    // The outcome of Decode: `ok` with the payload and its form, or a reason fit for a 400 reply.
    struct Result {
        bool ok = false;
        Form form = Form::Short;
        std::string payload;
        std::string error;
    };

    // Largest body of the short form; long bodies are at least kShortBodyMax + 5 bytes.
    static constexpr size_t kShortBodyMax = 32767;

    // Decodes one report body; the payload must also be valid UTF-8 text.
    static Result Decode(std::string_view body);

    // "short" or "long", as stored beside each report.
    static const char* FormName(Form form);
};

}  // namespace mahjong::server
