/*
 * Fixes the exact results of the text, time, version, hash and id helpers. The text helpers are
 * plain functions checked through tables without an engine. The id and clock tests use the engine
 * fixture, because their results depend on stored preferences, the set clock and the answers of
 * AndroidBridge. In the id tests the order of calls matters: an id is made, read back, and then
 * the store or the bridge answer is changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <vector>

#include "common/DeviceUtils.h"
#include "common/EngineFixture.h"
#include "common/GameUtils.h"

using TovrelGames::Utils::DeviceUtils;
using TovrelGames::Utils::GameUtils;

namespace {

class GameUtilsTest : public EngineFixture {};

TEST(GameUtilsText, Capitialize)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Just the first character changes, and only if it is a lower-case letter: "hello World" keeps
    // its W, while a digit or Chinese text passes through unchanged.
    for (auto c : std::vector<Case>{{"debug", "Debug"},
                                    {"", ""},
                                    {"a", "A"},
                                    {"Debug", "Debug"},
                                    {"1abc", "1abc"},
                                    {"hello World", "Hello World"},
                                    {"中文", "中文"}})
        EXPECT_EQ(GameUtils::Capitialize(std::string(c.in)), c.out) << c.in;
    // The cast gives the null a character pointer type; null is answered with empty text.
    EXPECT_EQ(GameUtils::Capitialize(static_cast<const char*>(nullptr)), "");
}

TEST(GameUtilsText, DictionaryToJsonExactText)
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(GameUtils::DictionaryToJson(Entries{}), "{}");
    // The spacing is part of the contract: one space after the colon, none after the comma between
    // entries.
    EXPECT_EQ(GameUtils::DictionaryToJson(Entries{{"level", "3"}}), "{\"level\": \"3\"}");
    // Iteration order is kept; no escaping happens.
    EXPECT_EQ(GameUtils::DictionaryToJson(Entries{{"b", "2"}, {"a", "say \"hi\""}}),
              "{\"b\": \"2\",\"a\": \"say \"hi\"\"}");
    // std::map iterates by key, so m comes out before z whatever the order of insertion.
    std::map<std::string, std::string> sorted{{"z", "1"}, {"m", "2"}};
    EXPECT_EQ(GameUtils::DictionaryToJson(sorted), "{\"m\": \"2\",\"z\": \"1\"}");
}

TEST(GameUtilsText, FormatLeftTime)
{
    struct Case {
        int64_t ms;
        const char* out;
    };
    // Milliseconds are cut off, not rounded: 59999 ms still shows 59 seconds. For example, 9 *
    // 60000 + 10000 is 550 seconds, which gives 00:09:10. Hours are not folded into days and may
    // take three digits, and a negative time shows as zero.
    for (auto c : std::vector<Case>{{0, "00:00:00"},
                                    {999, "00:00:00"},
                                    {1000, "00:00:01"},
                                    {9 * 60000 + 10000, "00:09:10"},
                                    {3600000 + 5 * 60000 + 7000, "01:05:07"},
                                    {12 * 3600000LL + 59 * 60000 + 59999, "12:59:59"},
                                    {100 * 3600000LL, "100:00:00"},
                                    {-5000, "00:00:00"}})
        EXPECT_EQ(GameUtils::formatLeftTime(c.ms), c.out) << c.ms;
}

TEST(GameUtilsText, CompareVersion)
{
    struct Case {
        const char* a;
        const char* b;
        int out;
    };
    // Parts are compared as numbers, so 1.10 is above 1.9 and 2 is below 10, the reverse of text
    // order. A missing part counts as 0, which makes 1.0 equal to 1.0.0 and the empty text equal
    // to 0. A part without digits, such as x, also counts as 0, and 2-beta counts as 2.
    for (auto c : std::vector<Case>{{"1.0.0", "1.0.0", 0},
                                    {"1.0.1", "1.0.0", 1},
                                    {"1.0", "1.0.1", -1},
                                    {"1.0", "1.0.0", 0},
                                    {"1.10", "1.9", 1},
                                    {"2", "10", -1},
                                    {"1.2.3", "1.2", 1},
                                    {"", "0", 0},
                                    {"1.x", "1.0", 0},
                                    {"1.2-beta", "1.2", 0}})
        EXPECT_EQ(GameUtils::compareVersion(c.a, c.b), c.out) << c.a << " vs " << c.b;
}

TEST(GameUtilsText, Md5KnownVectors)
{
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    // Empty input gives no hash at all, not the digest of zero bytes.
    for (auto& c : std::vector<Case>{{"", std::nullopt},
                                     {"a", "0cc175b9c0f1b6a831c399e269772661"},
                                     {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                                     {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                                     {"中文", "a7bac2239fcdcb3a067903d8077c4a07"}})
        EXPECT_EQ(GameUtils::MD5Encrypt(c.in), c.out) << c.in;

    // The short form is the middle of the full digest: the first 8 and the last 8 of the 32 digits
    // are dropped.
    EXPECT_EQ(GameUtils::MD5Encrypt("abc", 16), std::optional<std::string>("3cd24fb0d6963f7d"));
    EXPECT_EQ(GameUtils::MD5Encrypt("abc", 32), std::optional<std::string>("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(GameUtils::MD5Encrypt("", 16), std::nullopt);
    EXPECT_EQ(GameUtils::MD5Encrypt("abc", std::string("UTF-8")),
              std::optional<std::string>("900150983cd24fb0d6963f7d28e17f72"));
    // The encoding decides which bytes are hashed, so this digest differs from the one for the
    // same text in the table above.
    EXPECT_EQ(GameUtils::MD5Encrypt("中文", std::string("Unicode")),
              std::optional<std::string>("73c6c8cd2f94355ef015e5265d5e65b1"));
    // An unknown encoding name is answered with no value instead of an exception.
    EXPECT_EQ(GameUtils::MD5Encrypt("abc", std::string("klingon")), std::nullopt);
}

TEST_F(GameUtilsTest, UdidIsStableAndRegeneratedAfterDelete)
{
    // A version 4 UUID (the fixed 4 and the 8, 9, a or b are its version and variant marks), then
    // a dash and a 13-digit time in milliseconds.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}-[0-9]{13}");
    std::string first = GameUtils::GetUDID();
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    // The time starts at 37, after 36 UUID characters and the dash. Equality can be asked for
    // because the fixture sets the clock.
    EXPECT_EQ(first.substr(37), std::to_string(GameUtils::CurrentTimeMillis()));
    EXPECT_EQ(GameUtils::GetUDID(), first);
    EXPECT_EQ(engine::Preferences::GetString(GameUtils::CommonUtils_UDID), first);

    engine::Preferences::DeleteKey(GameUtils::CommonUtils_UDID);
    std::string second = GameUtils::GetUDID();
    EXPECT_TRUE(std::regex_match(second, form)) << second;
    // The clock has not been stepped, so the difference has to come from the UUID part.
    EXPECT_NE(second, first);
}

TEST_F(GameUtilsTest, UdidStoredWithWrongTypeIsReplaced)
{
    // A number under the key cannot serve as the id, so a new one is made and stored over it; the
    // second read returns the same text.
    engine::Preferences::SetInt(GameUtils::CommonUtils_UDID, 7);
    std::string id = GameUtils::GetUDID();
    EXPECT_EQ(id.size(), 36u + 1 + 13);
    EXPECT_EQ(GameUtils::GetUDID(), id);
}

TEST_F(GameUtilsTest, AccountPrefersAdvertisingIdThenStoredThenNew)
{
    // With no advertising id and nothing stored, an id of 32 hex digits is made and saved.
    std::string made = GameUtils::GetAccount();
    EXPECT_TRUE(std::regex_match(made, std::regex("[0-9a-f]{32}"))) << made;
    EXPECT_EQ(engine::Preferences::GetString(GameUtils::AccountKey), made);
    EXPECT_EQ(GameUtils::GetAccount(), made);

    // From here on the bridge answers with an id, which wins over the stored one without
    // overwriting it.
    AndroidBridge::SetStringResult(DeviceUtils::SecureSettingsClass, "getString", "a1b2c3d4");
    EXPECT_EQ(DeviceUtils::getDeviceIdfa(), "a1b2c3d4");
    EXPECT_EQ(GameUtils::GetAccount(), "a1b2c3d4");
    EXPECT_EQ(engine::Preferences::GetString(GameUtils::AccountKey), made);  // the stored id is kept
}

TEST_F(GameUtilsTest, AdvertisingIdIsReadThroughTheContentResolver)
{
    DeviceUtils::getDeviceIdfa();
    auto calls = AndroidBridge::Calls();
    // Two calls are expected: the activity hands out the resolver, then the settings class is
    // asked for the value.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Describe().rfind("android.app.Activity.getContentResolver()", 0), 0u);
    EXPECT_EQ(calls[1].className, DeviceUtils::SecureSettingsClass);
    EXPECT_EQ(calls[1].member, "getString");
    ASSERT_EQ(calls[1].args.size(), 2u);
    EXPECT_EQ(std::get<std::string>(calls[1].args[1]), "android_id");
}

TEST_F(GameUtilsTest, UserLabelAndClockDays)
{
    EXPECT_EQ(GameUtils::GetUserLabel(), "");
    engine::Preferences::SetString("userLabel", "B");
    EXPECT_EQ(GameUtils::GetUserLabel(), "B");

    // The set clock is 2026-03-14 10:20:30 in Asia/Shanghai, 02:20:30 UTC.
    int64_t now = GameUtils::CurrentTimeMillis();
    EXPECT_EQ(GameUtils::ConvertTimeMillis(now).ToString(), "2026-03-14 02:20:30");
    EXPECT_TRUE(GameUtils::isSameDay(now));
    EXPECT_FALSE(GameUtils::isSameDay(0));
    // Exactly 24 hours earlier is the same time of day but another date, so the check is by
    // calendar day, not by distance.
    EXPECT_FALSE(GameUtils::isSameDay(now - GameUtils::DAY_IN_MILLIS));
    // An argument of 0 means now, not 1970. The day starts at midnight UTC; midnight in Shanghai
    // would read 16:00 on the day before.
    int64_t midnight = GameUtils::getTodayZeroTime(0);
    EXPECT_EQ(GameUtils::ConvertTimeMillis(midnight).ToString(), "2026-03-14 00:00:00");
    EXPECT_EQ(GameUtils::getTodayZeroTime(now + 5 * GameUtils::DAY_IN_MILLIS), midnight + 5 * GameUtils::DAY_IN_MILLIS);
    EXPECT_EQ(GameUtils::ConvertTimeMillis(0), GameUtils::Jan1st1970());
}

}  // namespace
