// The streamed request body as the routes read it: the input arrives in chunks whose sizes come from
// its first bytes, against a limit from its second byte. What is taken is the input, whole.
#include "FuzzTarget.h"
#include "RequestBody.h"

MAHJONG_FUZZ_TARGET(request_body)
{
    if (size < 2) return;
    const size_t chunk = data[0] % 17 + 1;
    const size_t limit = static_cast<size_t>(data[1]) * 8;
    const bool breaksOff = data[0] >= 0xf0;
    const std::string stream = fuzzing::Text(data + 2, size - 2);

    httplib::ContentReader reader(
        [&](httplib::ContentReceiver receive) {
            for (size_t at = 0; at < stream.size(); at += chunk)
                if (!receive(stream.data() + at, std::min(chunk, stream.size() - at))) return false;
            return !breaksOff;
        },
        [](httplib::MultipartContentHeader, httplib::ContentReceiver) { return false; });
    httplib::Response res;
    std::string body;
    mahjong::server::BodyRefusal refusal;
    const bool taken = mahjong::server::ReadBody(reader, res, limit, body, refusal);
    if (taken) {
        FUZZ_CHECK(body == stream && body.size() <= limit);
    } else {
        FUZZ_CHECK(refusal.status == 413 || refusal.status == 400);
        FUZZ_CHECK(refusal.status != 413 || stream.size() > limit);
        FUZZ_CHECK(res.get_header_value("Connection") == "close");
    }
}
