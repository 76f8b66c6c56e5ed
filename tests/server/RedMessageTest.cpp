// Decoding a red-packet or rob request: what is refused before any store sees it.
#include "RedMessage.h"

#include <gtest/gtest.h>

namespace {

using mahjong::server::RedMessage;

TEST(RedMessage, RefusesDeviceIdsAndBodiesThatCouldBeReadTwoWays)
{
    const std::string body = std::string(R"({"cashNum":30,"realName":"韩梅梅"})") + std::string(4, '\0');
    const struct {
        const char* name;
        std::string udid;
        std::string package;
        std::string body;
        bool decoded;
    } cases[] = {
        {"a plain request", "3f1c2b7a-udid", "com.tovrel.mahjong", body, true},
        {"a NUL byte in the device id", std::string("ab\0cd", 5), "com.tovrel.mahjong", body, false},
        {"invalid UTF-8 in the device id", "ab\xFF", "com.tovrel.mahjong", body, false},
        {"a NUL byte in the package", "3f1c2b7a-udid", std::string("com\0x", 5), body, false},
        {"a key given twice", "3f1c2b7a-udid", "", R"({"cashNum":0.01,"cashNum":30})", false},
        {"a key given twice in an inner object", "3f1c2b7a-udid", "", R"({"a":{"k":1,"k":2}})", false},
        {"one key in two objects", "3f1c2b7a-udid", "", R"({"a":{"k":1},"b":{"k":2}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Request req;
        req.headers.emplace("deviceudid", c.udid);
        req.headers.emplace("gamePackage", c.package);
        RedMessage message;
        std::string error;
        EXPECT_EQ(RedMessage::Decode(req, c.body, message, error), c.decoded) << error;
        EXPECT_EQ(error.empty(), c.decoded);
    }
}

TEST(RedMessage, RefusesTextFieldsHoldingNulBytes)
{
    httplib::Request req;
    req.headers.emplace("deviceudid", "3f1c2b7a-udid");
    RedMessage message;
    std::string error;
    ASSERT_TRUE(RedMessage::Decode(req, R"({"realName":"韩\u0000梅","phoneNumber":"13800138000"})", message, error));
    std::string text;
    EXPECT_TRUE(message.String("phoneNumber", text, error));
    EXPECT_EQ(text, "13800138000");
    EXPECT_FALSE(message.String("realName", text, error));
    EXPECT_NE(error.find("realName"), std::string::npos);
    EXPECT_EQ(text, "13800138000") << "a refused field is not taken";
}

}  // namespace
