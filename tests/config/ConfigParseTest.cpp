/*
 * Covers the steps between a config text and the values the game uses: strict parsing into
 * records, the choice of one record by label, and moving a URL to another server. Parsing either
 * yields a usable group or returns false with a reason. The label tests make the random choice
 * repeatable by searching for a seed whose first draw is the wanted number and seeding with it
 * again just before the choice.
 */
#include <gtest/gtest.h>

#include "config/GameConfigGroup.h"
#include "config/ServerAddress.h"
#include "support/ServicesFixture.h"

namespace services_test {
namespace {

using TovrelGames::Config::GameConfigGroup;
using TovrelGames::Config::ServerAddress;

struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
};

class ConfigParse : public ServicesTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ConfigParse, AcceptsOnlyDocumentsWithRecordsOfTheRightTypes)
{
    GameConfigGroup<PuzzleConfig> group;
    std::string error;
    EXPECT_EQ(GameConfigGroup<PuzzleConfig>::Parse(GetParam().text, group, error), GetParam().ok) << error;
    // A refusal must come with a reason, since the caller has nothing else to log.
    if (!GetParam().ok) {
        EXPECT_FALSE(error.empty());
    }
}

// Values are refused, not converted: 2.5 is not cut to 2, and 4294967296, which is 2 to the power
// of 32, would become 0 if it were narrowed to 32 bits. The check also reaches into nested lists
// such as adConfigs. Null is the exception and counts as an absent key.
INSTANTIATE_TEST_SUITE_P(
    Documents, ConfigParse,
    ::testing::Values(ParseCase{"one_record", R"({"configs":[{"userLabel":"A"}]})", true},
                      ParseCase{"empty_configs", R"({"configs":[]})", false},
                      ParseCase{"no_configs", R"({"enableConfigLoader":false})", false},
                      ParseCase{"not_json", "<html>502 Bad Gateway</html>", false},
                      ParseCase{"not_an_object", "[1,2]", false},
                      ParseCase{"string_for_int", R"({"configs":[{"labelRatio":"50"}]})", false},
                      ParseCase{"float_for_int", R"({"configs":[{"cpLevelInterval":2.5}]})", false},
                      ParseCase{"int_out_of_range", R"({"configs":[{"MaxCashLimit":4294967296}]})", false},
                      ParseCase{"number_for_bool", R"({"configs":[{"isOpenRob":1}]})", false},
                      ParseCase{"bad_ad_entry", R"({"configs":[{"adConfigs":[{"enableReward":"yes"}]}]})", false},
                      ParseCase{"record_not_object", R"({"configs":[5]})", false},
                      ParseCase{"null_keeps_default", R"({"configs":[{"userLabel":null}]})", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored)
{
    GameConfigGroup<PuzzleConfig> group;
    std::string error;
    ASSERT_TRUE(GameConfigGroup<PuzzleConfig>::Parse(
        R"({"configs":[{"userLabel":"B","isOpenRob":true,"serverURL":[{"urls":["http://x:1"]}],"extra":{"a":1}}],"configLoaderTimeout":1.5})",
        group, error))
        << error;
    const PuzzleConfig& c = *group.configs.at(0);
    EXPECT_EQ(c.userLabel, "B");
    EXPECT_TRUE(c.isOpenRob);
    EXPECT_FALSE(c.isOpenRedEnvelope);
    // The document does not mention this field or the three after it, so their values are the
    // defaults of PuzzleConfig.
    EXPECT_EQ(c.labelRatio, 100);
    EXPECT_EQ(c.adLoadInterval, 4);
    EXPECT_EQ(c.rewardADTipsCount, 5);
    EXPECT_EQ(c.cpLevelInterval, 2);
    EXPECT_EQ(c.serverURL.at(0).urls.at(0), "http://x:1");
    EXPECT_FLOAT_EQ(group.configLoaderTimeout, 1.5f);
}

// The draw value that a seed produces for the label draw.
int DrawFor(uint64_t seed)
{
    // Seeding first makes the result depend on the seed alone. It also leaves the shared generator
    // one draw further on.
    engine::Random::Seed(seed);
    return engine::Random::Range(0, 100);
}
// Tries seeds from 1 upwards until one gives r as its first draw. A return of 0 means that none
// was found, which is why the search does not start at 0.
uint64_t SeedGiving(int r)
{
    for (uint64_t seed = 1; seed < 100000; ++seed)
        if (DrawFor(seed) == r) return seed;
    return 0;
}

struct LabelCase {
    const char* name;
    const char* stored;
    int ratioA, ratioB;
    int draw;
    const char* expected;
};

class LabelChoice : public ServicesTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelChoice, StoredLabelWinsElseTheWeightedDraw)
{
    const LabelCase& c = GetParam();
    const std::string doc = R"({"configs":[{"userLabel":"UserA","labelRatio":)" + std::to_string(c.ratioA) +
                            R"(},{"userLabel":"UserB","labelRatio":)" + std::to_string(c.ratioB) + "}]}";
    GameConfigGroup<PuzzleConfig> group;
    std::string error;
    ASSERT_TRUE(GameConfigGroup<PuzzleConfig>::Parse(doc, group, error));
    const uint64_t seed = SeedGiving(c.draw);
    ASSERT_NE(seed, 0u);
    // The search has already used up the draw of this seed. Seeding again makes c.draw the next
    // number, the one GetConfigByLabel works with.
    engine::Random::Seed(seed);
    EXPECT_EQ(group.GetConfigByLabel(c.stored)->userLabel, c.expected);
}

// The ratios are laid end to end. With 30 and 70, draws 0 to 29 fall to UserA and 30 to 99 to
// UserB. Ratios of 10 and 20 cover only 0 to 29, so a draw of 50 hits no record and the first one
// is used. A stored label skips the draw, but only if a record has it: UserB wins against a draw
// of 5, while UserZ is ignored.
INSTANTIATE_TEST_SUITE_P(Labels, LabelChoice,
                         ::testing::Values(LabelCase{"stored_second", "UserB", 100, 0, 5, "UserB"},
                                           LabelCase{"draw_29_first", "", 30, 70, 29, "UserA"},
                                           LabelCase{"draw_30_second", "", 30, 70, 30, "UserB"},
                                           LabelCase{"unknown_label_draws", "UserZ", 30, 70, 99, "UserB"},
                                           LabelCase{"ratios_short_of_draw", "", 10, 20, 50, "UserA"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RebaseCase {
    const char* url;
    const char* base;
    const char* expected;
};

TEST(ServerAddressTest, ReplacesSchemeAndAuthorityKeepingPathAndQuery)
{
    // Only the part up to the port is exchanged. A slash at the end of the base is not doubled,
    // and a query directly after the port is kept. An empty base, or a text that is not a URL,
    // leaves the input as it was.
    const RebaseCase cases[] = {
        {"http://127.0.0.1:8787/config/{0}?t={1}", "http://10.0.0.5:9000", "http://10.0.0.5:9000/config/{0}?t={1}"},
        {"https://maker.example.com/event", "http://127.0.0.1:1234/", "http://127.0.0.1:1234/event"},
        {"http://host:1?x=1", "http://other:2", "http://other:2?x=1"},
        {"http://host:1", "http://other:2", "http://other:2"},
        {"http://host:1/MusicError", "", "http://host:1/MusicError"},
        {"not a url", "http://other:2", "not a url"},
    };
    for (const auto& c : cases) EXPECT_EQ(ServerAddress::Rebase(c.url, c.base), c.expected) << c.url << " + " << c.base;
}

}  // namespace
}  // namespace services_test
