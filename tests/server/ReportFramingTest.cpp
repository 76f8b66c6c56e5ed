/*
 * Checks which report bodies ReportFraming::Decode takes apart and which it refuses. Two
 * table-driven tests build their bodies mostly with the helpers of ReportFrames.h and hand each
 * one to Decode: the first compares payload and form, the second looks for a fragment of the error
 * text. The total size of a body decides which form it is held to, so several cases sit around
 * that boundary.
 */
#include "ReportFraming.h"

#include <gtest/gtest.h>

#include "server/ReportFrames.h"

namespace {

using mahjong::server::ReportFraming;
using namespace mahjong::testing;

struct GoodCase {
    const char* name;
    std::string body;
    std::string payload;
    ReportFraming::Form form;
};

TEST(ReportFraming, DecodesBothFormsAtTheSizeBoundary)
{
    // The short form adds 4 bytes and the long form 8, so these neighbouring payloads make bodies
    // of 32767 and 32772 bytes. Sizes 32768 to 32771 belong to neither form, which the 32770-byte
    // case of the next test relies on.
    const std::string atShortMax = Payload("s", 32763);
    const std::string atLongMin = Payload("l", 32764);
    const std::string utf8 = "错误日志汇报:ErrorCondition:x";
    const GoodCase cases[] = {
        {"empty payload", ShortFrame(""), "", ReportFraming::Form::Short},
        {"utf-8 text", ShortFrame(utf8), utf8, ReportFraming::Form::Short},
        {"largest short", ShortFrame(atShortMax), atShortMax, ReportFraming::Form::Short},
        {"smallest long", LongFrame(atLongMin), atLongMin, ReportFraming::Form::Long},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ReportFraming::Decode(c.body);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.payload, c.payload);
        EXPECT_EQ(result.form, c.form);
    }
    EXPECT_EQ(ShortFrame(atShortMax).size(), 32767u);
    EXPECT_EQ(LongFrame(atLongMin).size(), 32772u);
}

struct BadCase {
    const char* name;
    std::string body;
    const char* reasonPart;
};

TEST(ReportFraming, RejectsMalformedBodiesWithAReason)
{
    // 40000 bytes need the long form, whose right length field is 40008; the cases try 40007,
    // 40009 and the bare 40000.
    const std::string big = Payload("l", 40000);
    std::string longBadHead = LongFrame(big);
    longBadHead[0] = 'x';
    std::string longBadTail = LongFrame(big);
    longBadTail.back() = 'x';
    std::string shortBadTail = ShortFrame("hello");
    // The body is 9 bytes with its trailer at indices 5 to 8, so index 7 spoils the trailer while
    // its last byte stays zero.
    shortBadTail[shortBadTail.size() - 2] = '\1';
    const BadCase cases[] = {
        {"empty body", "", "too short"},
        {"three bytes", std::string(3, '\0'), "too short"},
        {"short without trailer", "hello world", "four zero bytes"},
        {"short trailer with a non-zero byte", shortBadTail, "four zero bytes"},
        // A small payload must travel in the short form.
        {"long form for a small payload", LongFrame("hello"), "four zero bytes"},
        {"short form for a large payload", ShortFrame(big), "must start with two zero bytes"},
        {"between the two forms", std::string(32770, '\0'), "fits neither"},
        {"length field one short", LongFrame(big, static_cast<uint32_t>(big.size() + 7)), "declares"},
        {"length field one long", LongFrame(big, static_cast<uint32_t>(big.size() + 9)), "declares"},
        {"length field of the payload only", LongFrame(big, static_cast<uint32_t>(big.size())), "declares"},
        {"long head not zero", longBadHead, "two zero bytes"},
        {"long trailer not zero", longBadTail, "end in two zero bytes"},
        {"invalid utf-8", ShortFrame("bad \xC3\x28 text"), "UTF-8"},
        {"overlong utf-8", ShortFrame("\xC0\xAF"), "UTF-8"},
        {"truncated utf-8", ShortFrame("end \xE9\x94"), "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ReportFraming::Decode(c.body);
        EXPECT_FALSE(result.ok);
        // A body refused for a reason other than the one named fails here too, since find then
        // returns npos.
        EXPECT_NE(result.error.find(c.reasonPart), std::string::npos) << result.error;
    }
}

}  // namespace
