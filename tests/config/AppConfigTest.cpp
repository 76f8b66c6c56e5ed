/*
 * Checks how the app config and the translation table follow state that the engine keeps outside
 * them, namely the system language and the stored preferences. A test sets that state first, then
 * parses a small document or reads a shared instance and compares the result. The language picks
 * the config section and the table of texts, so it has to be in place before the lookup. The last
 * two tests carry it into a text component and over the whole loaded table.
 */
#include <gtest/gtest.h>

#include "config/LangText.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "support/ServicesFixture.h"

namespace services_test {
namespace {

using TovrelGames::BuildTools::Config::AppConfig;

TEST_F(ServicesTest, SystemLanguageSelectsTheSection)
{
    // Plain Chinese and both of its variants give "cn"; the other values tried, Unknown among
    // them, give "en".
    const std::pair<const char*, const char*> cases[] = {{"ChineseSimplified", "cn"}, {"ChineseTraditional", "cn"},
                                                         {"Chinese", "cn"},           {"Japanese", "en"},
                                                         {"English", "en"},           {"Unknown", "en"}};
    AppConfig twoSections;
    std::string error;
    ASSERT_TRUE(AppConfig::Parse(
        R"({"localizedConfigs":[{"lang":"en","configURL":"E"},{"lang":"cn","configURL":"C"}]})", twoSections, error));
    for (auto [system, lang] : cases) {
        engine::Application::SetSystemLanguage(system);
        EXPECT_EQ(AppConfig::lang(), lang) << system;
        EXPECT_EQ(twoSections.GetLocalizedConfig().configURL, std::string(lang) == "cn" ? "C" : "E");
    }
    // Without an "en" section an English system gets the one section there is, not an empty URL.
    AppConfig onlyCn;
    ASSERT_TRUE(AppConfig::Parse(R"({"localizedConfigs":[{"lang":"cn","configURL":"C"}]})", onlyCn, error));
    engine::Application::SetSystemLanguage("English");
    EXPECT_EQ(onlyCn.GetLocalizedConfig().configURL, "C");
}

TEST_F(ServicesTest, PackedBuildConfigPointsAtTheReferenceServer)
{
    const AppConfig& app = AppConfig::Instance();
    EXPECT_EQ(app.GetLocalizedConfig("cn").configURL, "http://127.0.0.1:8787/config/{0}?t={1}");
    EXPECT_EQ(app.GetLocalizedConfig("en").configURL, "http://127.0.0.1:8787/config/{0}?t={1}");
    EXPECT_EQ(engine::Preferences::GetString(AppConfig::CHANNEL_ID_KEY), "default");
}

TEST_F(ServicesTest, StoredChannelWinsAndTrackingPairsNeedAnEvenList)
{
    // Stored before Init, so it competes with the "xiaomi" of the document; GetChannelID still
    // answers "huawei" at the end.
    engine::Preferences::SetString(AppConfig::CHANNEL_ID_KEY, "huawei");
    AppConfig config;
    std::string error;
    ASSERT_TRUE(AppConfig::Parse(R"({"channelID":"xiaomi","trackingIOEvent":["a","b","c"]})", config, error));
    config.Init();
    // Three entries do not split into pairs. The whole list is dropped, not just the odd entry,
    // and one line is logged.
    EXPECT_TRUE(config.trackingIOEventDict.empty());
    EXPECT_EQ(LogCount("热云事件配置长度必须是偶数!"), 1);
    // Entries are read as name, event, name, event. The name given twice keeps its later event, so
    // "level_start" gives "event_2".
    config.trackingIOEvent = {"level_start", "event_1", "level_start", "event_2"};
    config.Init();
    EXPECT_EQ(config.GetTrackingIOEvent("level_start"), "event_2");
    EXPECT_FALSE(config.GetTrackingIOEvent("nothing").has_value());
    EXPECT_EQ(config.GetChannelID(), "huawei");
}

TEST_F(ServicesTest, LangTranslatesAuthoredKeys)
{
    engine::Application::SetSystemLanguage("ChineseSimplified");
    auto& lang = TovrelGames::i18n::Lang::Instance();
    EXPECT_EQ(lang.Language(), "cn");
    EXPECT_EQ(lang.translate("Play"), "开始");
    EXPECT_EQ(lang.translate("NoSuchKey"), "NoSuchKey");
    EXPECT_FALSE(lang.GetLangNames().names.empty());

    auto* obj = engine::GameObject::CreateUI("Label", nullptr, {300, 80});
    auto* text = obj->AddComponentWith<engine::Text>([](engine::Text& t) { t.text = "Settings"; });
    obj->AddComponentWith<TovrelGames::i18n::LangText>([&](TovrelGames::i18n::LangText& l) {
        l.text = text;
        // With "cn" active the second entry applies: font size 50 and height 120. The width stays
        // at the 300 the object was created with.
        l.langConfigs = {{"en", true, 10, 10}, {"cn", true, 50, 120}};
    });
    EXPECT_EQ(text->text, "设置");
    EXPECT_TRUE(text->bestFit);
    EXPECT_FLOAT_EQ(text->fontSize, 50);
    EXPECT_FLOAT_EQ(obj->size().y, 120);
    EXPECT_FLOAT_EQ(obj->size().x, 300);
}

// The scene translates each text it builds, and some texts reach it translated already: a text
// of a language file must translate to itself, not to another one.
TEST_F(ServicesTest, ATranslatedTextTranslatesToItself)
{
    for (const char* system : {"ChineseSimplified", "English"}) {
        engine::Application::SetSystemLanguage(system);
        TovrelGames::i18n::Lang::Reload();
        const auto& lang = TovrelGames::i18n::Lang::Instance();
        // An empty table would let the loop below pass without checking a single text.
        ASSERT_FALSE(lang.localizedText.empty()) << system;
        for (const auto& [key, value] : lang.localizedText)
            EXPECT_EQ(lang.translate(value), value) << system << ": \"" << key << "\" gives \"" << value << "\"";
    }
    TovrelGames::i18n::Lang::Reload();
}

}  // namespace
}  // namespace services_test
