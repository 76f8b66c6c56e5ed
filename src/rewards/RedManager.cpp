/*
 * Connects the game configuration to the red-packet client and puts a rewarded video in front of
 * packet openings. Init hands the client a raw pointer to a listener that RedManager owns; the
 * client calls back onOpen, which answers with OpenRedPacket at once or when the video callback
 * runs. Update polls two static switches and feeds the current configuration back into Init or
 * InitRob, so both must tolerate repeated calls.
 */
#include "rewards/RedManager.h"

#include "ads/GameConfigManager.h"
#include "common/WebViewPlugin.h"
#include "config/ConfigManager.h"
#include "engine/Preferences.h"
#include "rewards/PaoMaDengManager.h"
#include "ui/PuzzleADManager.h"

using tovrel::RedPacketManager;

void RedManagerListener::onOpen()
{
    auto* client = RedPacketManager::Instance();
    if (!engine::Preferences::HasKey(kFirstOpenKey)) {
        engine::Preferences::SetInt(kFirstOpenKey, 1);
        if (client) client->OpenRedPacket();
        return;
    }
    auto* ads = PuzzleADManager::Instance();
    if (!ads) return;
    // Copied at the tap, so a configuration arriving during the video does not move the threshold.
    // With 2, the free first packet is not counted, the first video gives num 1 and the second
    // gives 2, which prompts.
    const int promptAfter = openCommentPromptPercent;
    ads->ShowRewardVideo("OpenRed", [this, promptAfter] {
        num = engine::Preferences::GetInt(kTimesKey, 0) + 1;
        engine::Preferences::SetInt(kTimesKey, num);
        if (num >= promptAfter && !engine::Preferences::HasKey(kCommentKey)) {
            engine::Preferences::SetInt(kCommentKey, 1);
            WebViewPlugin::getInstance().ShowComment();
        }
        if (auto* c = RedPacketManager::Instance()) c->OpenRedPacket();
    });
}

std::vector<std::string> RedManager::Urls(const PuzzleConfig& config)
{
    return config.serverURL.empty() ? std::vector<std::string>{} : config.serverURL.front().urls;
}

void RedManager::Init(const PuzzleConfig& config)
{
    // The client keeps the first listener it was given; a later one replaces only an unused one.
    auto* client = RedPacketManager::Instance();
    if (!_redManagerListener || !(client && client->isInit))
        _redManagerListener = std::make_unique<RedManagerListener>();
    _redManagerListener->openCommentPromptPercent = config.openCommentPromptPercent;
    if (config.isOpenRedEnvelope && client) {
        const std::vector<std::string> urls = Urls(config);
        if (!isLoad) {
            isLoad = true;
            remoteConfig.remoteUrl = urls;
            client->Show();
            client->SetGetRedPacketTips(kTips);
            if (auto* marquee = PaoMaDengManager::Instance()) marquee->StartShowTips();
        }
        // These steps repeat on each call: the limit and re-pop interval take new values, while
        // the client's Init returns at once when already initialised, so its server and packet
        // intervals stay.
        client->SetLocalRedPacketConfig(remoteConfig);
        client->IsOpenLog(false);
        client->SetWaitOpenTriggerInterval(static_cast<float>(config.RedTipsInterval));
        client->SetMaxCashLimit(config.MaxCashLimit);
        client->Init(urls, _redManagerListener.get(), static_cast<float>(config.successRedPacketInterval),
                     static_cast<float>(config.failedRedPacketInterval));
    }
    InitRob(config);
}

void RedManager::InitRob(const PuzzleConfig& config)
{
    if (!config.isOpenRob) return;
    if (!isRobLoad) {
        isRobLoad = true;
        if (robInit) robInit();
    }
    if (robSetUrl) robSetUrl(Urls(config));
}

void RedManager::Update()
{
    auto current = [] { return TovrelGames::Config::ConfigManager<PuzzleConfig>::Instance().GetConfig(); };
    if (GameConfigManager::isOpenRedEnvelope) {
        // Lowered before the call, so one raise gives one Init.
        GameConfigManager::isOpenRedEnvelope = false;
        Init(*current());
    }
    if (GameConfigManager::isOpenRob) {
        GameConfigManager::isOpenRob = false;
        InitRob(*current());
    }
}
