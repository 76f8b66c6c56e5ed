// Where a request ends in the bytes of a connection, decided before the request is answered.
#include "RequestFraming.h"

#include <gtest/gtest.h>

namespace {

using mahjong::server::RequestFraming;
using State = RequestFraming::State;

// Small enough for cases right at the limit: a length of 64 completes and 65 is too large. Chunk
// sizes are hexadecimal and add up: a chunk of 40 is 64 bytes and still fits, and a following
// chunk of 1 makes 65, over the limit although each chunk alone is within it.
constexpr size_t kMaxBody = 64;

// Each entry of `headers` must bring its own CRLF, because the CRLF added last is the empty line
// that closes the head. An entry without one would use up that CRLF as its line end and leave the
// head open.
std::string Head(const std::string& requestLine, const std::string& headers)
{
    return requestLine + "\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

TEST(RequestFraming, FindsTheEndOfEachRequestOrRefusesAmbiguousOnes)
{
    const std::string post = "POST /event HTTP/1.1";
    const std::string get = "GET /health HTTP/1.1";
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    // `bytes` is what has arrived on the connection so far, so it may stop inside a request or run
    // on into the next one.
    const struct {
        const char* name;
        std::string bytes;
        State state;
        // Counted from the start of the head, leaving out whatever follows the request. The
        // chunked case adds 27 to its head: 10 bytes for the chunk of 5, 12 for the chunk of 3
        // with its extension, and 5 for the last chunk with its empty line.
        size_t end = 0;  // Complete: how many bytes of `bytes` the request takes
        bool untilClose = false;
    } cases[] = {
        {"a bare GET", Head(get, ""), State::Complete, Head(get, "").size()},
        {"a GET and the next request", Head(get, "") + Head(get, ""), State::Complete, Head(get, "").size()},
        {"a head still arriving", get + "\r\nHost: 1", State::NeedMore},
        {"a body by its length", Head(post, "Content-Length: 5\r\n") + "hello" + Head(get, ""), State::Complete,
         Head(post, "Content-Length: 5\r\n").size() + 5},
        {"a body still arriving", Head(post, "Content-Length: 5\r\n") + "hel", State::NeedMore},
        {"a GET's body is framed too, never read as a request", Head(get, "Content-Length: 3\r\n") + "GET",
         State::Complete, Head(get, "Content-Length: 3\r\n").size() + 3},
        {"the same length twice", Head(post, "Content-Length: 2\r\ncontent-length: 2\r\n") + "ok", State::Complete,
         Head(post, "Content-Length: 2\r\ncontent-length: 2\r\n").size() + 2},
        {"chunks", Head(post, chunked) + "5\r\nhello\r\n3;x=1\r\nabc\r\n0\r\n\r\n" + Head(get, ""), State::Complete,
         Head(post, chunked).size() + 27},
        {"chunks still arriving", Head(post, chunked) + "5\r\nhel", State::NeedMore},
        {"the last chunk without its empty line yet", Head(post, chunked) + "0\r\n", State::NeedMore},
        {"a body without a length runs to the end of the connection", Head(post, "") + "abc", State::NeedMore, 0, true},
        // Smuggling: two readers of these heads could disagree on where the body ends.
        {"both length and chunked", Head(post, "Content-Length: 3\r\n" + chunked) + "0\r\n\r\n", State::Refused},
        {"chunked before the length", Head(post, chunked + "Content-Length: 3\r\n") + "0\r\n\r\n", State::Refused},
        {"two different lengths", Head(post, "Content-Length: 2\r\nContent-Length: 3\r\n") + "abc", State::Refused},
        {"a length with more than digits", Head(post, "Content-Length: 3x\r\n") + "abc", State::Refused},
        {"a negative length", Head(post, "Content-Length: -1\r\n"), State::Refused},
        {"a percent-encoded length", Head(post, "Content-Length: %33\r\n") + "abc", State::Refused},
        {"a coding other than chunked", Head(post, "Transfer-Encoding: gzip\r\n"), State::Refused},
        {"a coding list", Head(post, "Transfer-Encoding: gzip, chunked\r\n"), State::Refused},
        {"chunked twice", Head(post, chunked + chunked) + "0\r\n\r\n", State::Refused},
        {"a blank before the colon", Head(post, "Content-Length : 3\r\n") + "abc", State::Refused},
        {"a folded header line", Head(post, " Transfer-Encoding: chunked\r\n"), State::Refused},
        {"a malformed chunk size", Head(post, chunked) + "0x5\r\nhello\r\n0\r\n\r\n", State::Refused},
        {"a chunk longer than said", Head(post, chunked) + "3\r\nhello\r\n0\r\n\r\n", State::Refused},
        {"trailer fields after the last chunk", Head(post, chunked) + "0\r\nX-Trailer: 1\r\n\r\n", State::Refused},
        // A line ending in a bare LF is no header, to the HTTP library as here.
        {"a coding on a bare-LF line is not framing",
         Head(post, "Transfer-Encoding: chunked\nContent-Length: 2\r\n") + "ok", State::Complete,
         Head(post, "Transfer-Encoding: chunked\nContent-Length: 2\r\n").size() + 2},
        // Limits: the body and the head.
        {"a length above the limit", Head(post, "Content-Length: 65\r\n"), State::TooLarge},
        {"the length at the limit", Head(post, "Content-Length: 64\r\n") + std::string(64, 'x'), State::Complete,
         Head(post, "Content-Length: 64\r\n").size() + 64},
        {"chunks above the limit", Head(post, chunked) + "40\r\n" + std::string(64, 'x') + "\r\n1\r\nx",
         State::TooLarge},
        {"a body without a length above the limit", Head(post, "") + std::string(65, 'x'), State::TooLarge, 0, true},
        {"a head that never ends", get + "\r\n" + std::string(RequestFraming::kMaxHeadBytes, 'x'), State::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RequestFraming::Result result = RequestFraming::Frame(c.bytes, kMaxBody);
        EXPECT_EQ(result.state, c.state) << result.reason;
        // The end is compared for complete requests alone; in the other states the table gives
        // none.
        if (c.state == State::Complete) {
            EXPECT_EQ(result.end, c.end);
        }
        // A refusal has to come with status 400 and a reason, whatever the reason says.
        if (c.state == State::Refused) {
            EXPECT_EQ(result.status, 400);
            EXPECT_FALSE(result.reason.empty());
        }
        // Compared in every state: a POST with neither a length nor a chunked coding has it set
        // both while more may come and once its 65 bytes pass the limit.
        EXPECT_EQ(result.untilClose, c.untilClose);
    }
}

TEST(RequestFraming, NotesAClientWaitingToSendItsBody)
{
    // Frames a head with none of the 5 announced bytes, the position of a client that holds its
    // body back until it is told to go on.
    const auto waiting = [](const std::string& expect) {
        return RequestFraming::Frame(Head("POST /event HTTP/1.1", expect + "Content-Length: 5\r\n"), kMaxBody)
            .expectContinue;
    };
    EXPECT_TRUE(waiting("Expect: 100-continue\r\n"));
    EXPECT_FALSE(waiting(""));
    // An Expect header alone is not enough; its value has to be 100-continue.
    EXPECT_FALSE(waiting("Expect: something-else\r\n"));
}

}  // namespace
