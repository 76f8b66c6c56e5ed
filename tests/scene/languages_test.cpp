#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "ads/GameConfigManager.h"
#include "core/ExitGamePopup.h"
#include "core/PuzzleMatchManager.h"
#include "core/WinPopup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "progression/BuyLivesPopup.h"
#include "progression/StartGamePopup.h"
#include "rewards/PaoMaDengManager.h"
#include "rewards/RedManager.h"
#include "rewards/RedPacketManager.h"
#include "rewards/rob/RobManager.h"
#include "rewards/rob/RobScreens.h"
#include "scene/Scenes.h"
#include "support/FrontendFixture.h"
#include "support/SystemLanguage.h"
#include "ui/BaseScene.h"
#include "ui/BubbleManager.h"
#include "ui/PuzzleADManager.h"

using namespace engine;

namespace {

// True when `text` holds a CJK ideograph or a full-width sign (what a Chinese text is made of).
bool HasChinese(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        uint32_t code = c & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        if ((code >= 0x3000 && code <= 0x303F) || (code >= 0x3400 && code <= 0x9FFF) ||
            (code >= 0xFF00 && code <= 0xFFEF))
            return true;
        i += length;
    }
    return false;
}

// True when `text` holds an English word: two Latin letters in a row, outside rich-text tags.
// "VS" between two players and the game's name on its logo read the same in both languages.
bool HasEnglish(const std::string& text)
{
    if (text == "VS" || text == "Mahjong Garden") return false;
    int run = 0;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        if (c == '>') inTag = false;
        run = !inTag && std::isalpha(static_cast<unsigned char>(c)) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// Every text under `root`, shown or not yet shown, for which `other` holds, as "path: text" lines.
std::string TextsOf(GameObject* root, bool (*other)(const std::string&))
{
    std::vector<Text*> texts;
    root->GetComponentsInChildren<Text>(texts, true);
    std::string found;
    for (Text* t : texts)
        if (other(t->text)) found += t->gameObject()->Path() + ": " + t->text + "\n";
    return found;
}

std::string ChineseTexts(GameObject* root)
{
    return TextsOf(root, HasChinese);
}

// The object at `path` from a root of the active scene, shown or hidden.
GameObject* FindAny(const std::string& path)
{
    const std::string first = path.substr(0, path.find('/'));
    for (const auto& root : SceneSystem::ActiveScene()->roots()) {
        if (root->name() != first) continue;
        if (first.size() == path.size()) return root.get();
        if (GameObject* found = root->FindChild(path.substr(first.size() + 1))) return found;
    }
    return GameObject::Find(path);
}

// The whole game built on one system language, every screen filled with what it shows in play.
class Languages : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        scene::RegisterAll();
    }
    // The launcher scene, as before the player taps play.
    static void LoadLauncher()
    {
        ASSERT_TRUE(SceneSystem::LoadScene("HomeScene"));
        GameConfigManager::Instance()->isInit = true;  // no configuration fetch here
        Engine::StepFrames(3);
    }
    // The main scene after start-up, with the money, rob and wheel screens filled in.
    void LoadMainScene()
    {
        ASSERT_TRUE(SceneSystem::LoadScene("OneSceneOnly"));
        Engine::StepFrames(5);
        if (auto* red = tovrel::RedPacketManager::Instance()) {
            red->SetMaxCashLimit(30);
            red->SetGetRedPacketTips(RedManager::kTips);
            red->SetPlayerMoney(12.5f);
            red->ShowHaveOpen(0.3f);
            red->ShowWaitOpen();
        }
        if (auto* marquee = PaoMaDengManager::Instance()) {
            marquee->StartShowTips();
            Engine::StepFrames(2);  // the first line is up
        }
        if (auto* rob = TR::Rob::RobPopup::Instance()) {
            rob->UpdateRobNumb(3);
            TR::Rob::RobModule target{
                .money = 1.5, .robID = 7, .state = TR::Rob::RobModule::kRobbed, .username = "玩家100234"};
            rob->UpdateRobItems(
                {target, {.money = 2, .robID = 8, .state = TR::Rob::RobModule::kFailed, .username = "玩家100235"}});
            rob->UpdateRobRecordItems(2, {{.param = 0.5, .userName = "玩家100999", .createTime = 0, .updateTime = 0}});
            rob->OpenRobWindow(target);
        }
    }
    // Opens a pop-up of the main scene by name, waits for it and answers it (null when none opened).
    static GameObject* Open(const std::string& path, std::function<void(Popup*)> then = nullptr)
    {
        ::BaseScene* host = PuzzleMatchManager::instance ? PuzzleMatchManager::instance->BaseScene : nullptr;
        if (!host) return nullptr;
        host->OpenPopup(path, std::move(then), true);
        Engine::StepFrames(40);
        return host->currentPopups.empty() ? nullptr : host->currentPopups.back().lock().get();
    }
    struct Screen {
        const char* name;
        std::function<GameObject*()> show;  // opens it when it is a pop-up; answers its root
    };
    // Every screen of the main scene, opened in turn: `check` looks at each (in the table's order)
    // while it shows.
    void WalkScreens(const std::function<void(const Screen&, GameObject*)>& check)
    {
        const Screen screens[] = {
            {"every screen of the main canvas", [] { return FindAny("MainCanvas"); }},
            {"red packet, balance, withdrawal form, records", [] { return FindAny("RedCanvas"); }},
            {"marquee", [] { return FindAny("PaoMaDeng"); }},
            {"rob list, history and stop window", [] { return FindAny("RobCanvas"); }},
            {"rob entry", [] { return FindAny("RobEntryCanvas"); }},
            {"start pop-up",
             [] {
                 return Open(StartGamePopup::Path, [](Popup* p) {
                     if (auto* start = dynamic_cast<StartGamePopup*>(p)) start->LoadLevelData(3, false);
                 });
             }},
            {"lucky wheel", [] { return Open("Popups/WheelPopUp"); }},
            {"booster reward", [] { return Open("Popups/GetRewardPopup"); }},
            {"buy lives", [] { return Open(BuyLivesPopup::Path); }},
            {"exit pop-up", [] { return Open(ExitGamePopup::Path); }},
            {"win panel", [] { return Open(WinPopup::Path); }},
        };
        for (const Screen& s : screens) {
            GameObject* root = s.show();
            ASSERT_NE(root, nullptr) << s.name;
            check(s, root);
            if (auto* popup = root->GetComponent<Popup>()) popup->Close();
            Engine::StepFrames(30);
        }
    }
    // Every line the marquee shows in this run: the one up and those still to come.
    static std::vector<std::string> MarqueeLines()
    {
        auto* marquee = PaoMaDengManager::Instance();
        if (!marquee) return {};
        std::vector<std::string> lines = marquee->tipsStack;
        lines.push_back(marquee->tips->text);
        return lines;
    }
    testsupport::SystemLanguage english_ = testsupport::SystemLanguage::English();
};

TEST_F(Languages, AnEnglishSystemShowsNoChineseOnAnyScreen)
{
    ASSERT_NO_FATAL_FAILURE(LoadLauncher());
    EXPECT_EQ(ChineseTexts(FindAny("HomeCanvas")), "") << "the launcher";

    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    WalkScreens([](const Screen& s, GameObject* root) { EXPECT_EQ(ChineseTexts(root), "") << s.name; });
    const std::vector<std::string> lines = MarqueeLines();
    EXPECT_GT(lines.size(), 1u) << "the marquee's names";
    for (const std::string& line : lines) EXPECT_FALSE(HasChinese(line)) << "the marquee shows " << line;
}

TEST_F(Languages, TheToastsOfEveryFeatureAreEnglish)
{
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    const std::string tips[] = {"请同意隐私政策",
                                "请先同意隐私政策",
                                "金币不足",
                                PuzzleADManager::kTipTryLater,
                                PuzzleADManager::kTipNoNetwork,
                                PuzzleADManager::kTipRestart,
                                tovrel::RedPacketManager::kNetworkFailed,
                                "请输入正确的手机号",
                                "余额不足，暂不能提现",
                                TR::Rob::RobManager::kNoMoreTimes,
                                TR::Rob::RobManager::kRetry,
                                RobWindow::kWait};
    auto* toast = tovrel::BubbleManager::Instance();
    ASSERT_NE(toast, nullptr);
    for (const std::string& tip : tips) {
        toast->ShowTips(tip);
        EXPECT_FALSE(HasChinese(toast->tipsText->text)) << tip << " shows " << toast->tipsText->text;
        EXPECT_FALSE(toast->tipsText->text.empty()) << tip;
    }
}

TEST_F(Languages, AChineseSystemKeepsTheChineseTextsAsWritten)
{
    testsupport::SystemLanguage chinese = testsupport::SystemLanguage::Chinese();
    ASSERT_NO_FATAL_FAILURE(LoadLauncher());
    EXPECT_EQ(TextsOf(FindAny("HomeCanvas"), HasEnglish), "") << "the launcher";
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    auto* toast = tovrel::BubbleManager::Instance();
    toast->ShowTips("请同意隐私政策");
    EXPECT_EQ(toast->tipsText->text, "请同意隐私政策");
    EXPECT_EQ(FindAny("RobEntryCanvas/OpenRob/Title")->GetComponent<Text>()->text, "抢红包");
    EXPECT_EQ(tovrel::RedPacketManager::Instance()->BalanceLine(), "余额：12.5元");

    // The packed names, each as "用户" + name + "提现100元成功".
    std::vector<std::string> lines = MarqueeLines(), written;
    const std::string names = engine::Resources::LoadText("name").value_or("");
    for (size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1) {
        comma = names.find(',', start);
        std::string name = names.substr(start, comma == std::string::npos ? comma : comma - start);
        name.erase(0, name.find_first_not_of(" \r\n"));
        name.erase(name.find_last_not_of(" \r\n") + 1);
        if (!name.empty()) written.push_back("用户" + name + "提现100元成功");
    }
    std::sort(lines.begin(), lines.end());
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    EXPECT_EQ(lines, written);

    WalkScreens([](const Screen& s, GameObject* root) { EXPECT_EQ(TextsOf(root, HasEnglish), "") << s.name; });
}

TEST_F(Languages, EachLanguageWritesEveryDateOneWay)
{
    struct Case {
        testsupport::SystemLanguage (*language)();
        const char* date;
    };
    const Case cases[] = {
        {&testsupport::SystemLanguage::English, "12/28/2026"},
        {&testsupport::SystemLanguage::Chinese, "2026年12月28日"},
    };
    for (const Case& c : cases) {
        testsupport::SystemLanguage language = c.language();
        EXPECT_EQ(TovrelGames::i18n::Lang::Date(2026, 12, 28), c.date);
    }
}

}  // namespace
