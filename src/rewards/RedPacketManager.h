#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/Lang.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"
#include "rewards/BalanceCache.h"
#include "rewards/RedPacketListener.h"
#include "rewards/RedPacketRecords.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace tovrel {

class Message;

// The cash red-packet client: logs the install in, asks the server for packets at timed
// moments while the player clears pairs, opens them through the game's listener, keeps a local
// display copy of the balance and sends withdrawal requests above the threshold. It lives on
// the widget's root with its panels; replies are taken from the transport one per frame.
// Panel work is in RedPacketPanels.cpp, the withdrawal form in RedPacketWithdraw.cpp.
class RedPacketManager : public engine::Cloneable<RedPacketManager> {
public:
    static RedPacketManager* Instance() { return instance_; }

    static constexpr const char* VERSION = "1.1.0";
    static constexpr int kTimeout = 5000;
    // A withdrawal whose reply never came (no failure either) stops blocking the form after this.
    static constexpr double kSubmitGiveUpSeconds = 15;
    // Least seconds between two showings of a packet, offered or declined: the server's own
    // least interval between offers.
    static constexpr double kLeastOfferSeconds = 30;
    static inline const std::string kNetworkFailed = "网络连接失败!";
    static inline const std::string kNormalWaitText =
        "<size=100>恭喜!</size>\n\n<size=50><color=#FBB554>您获得了一个现金红包</color></size>";
    static inline const std::string kNewPlayerWaitText =
        "<size=100>恭喜!</size>\n\n<size=50>您获得<size=60><color=#E6FF17>新手专属礼包!</color></size>"
        "最高可得<size=70><color=#E6FF17>88</color></size>元</size>";

    // State.
    bool isInit = false;
    std::string url;
    int64_t playerId = 0;
    float playerMoney = 0;
    bool isHaveRedCash = false;
    int canGetCashLimit = 30;
    float successRedPacketInterval = 50;
    float failedRedPacketInterval = 30;
    float currRedPacketInterval = 0;
    float waitOpenTriggerInterval = 30;
    engine::DateTime LastCashADTime{};
    engine::DateTime currRedTriggerTimer{};
    engine::DateTime lastQequestRedTime{};
    engine::DateTime lastReceiveRedTime{};
    std::optional<CashRecord> lastCashRecord;
    bool isHaveSub = false;
    engine::DateTime subTime{};  // when the outstanding withdrawal went out
    std::string fakerPackName;
    std::map<std::string, std::function<void(const std::string&)>> msgHandleDic;
    RedPacketListener* redPacketListener = nullptr;
    bool isOpenLog = false;
    bool isTestMode = false;
    // Where the remote configuration lives; {0} is the version ("test/" + it in test mode).
    std::string remoteConfigUrl = DefaultRemoteConfigUrl();
    std::optional<RemoteConfig> localConfig;
    std::optional<RemoteConfig> remoteConfig;
    bool configLoaded = false;

    // Panels (scene data).
    engine::GameObject* RedEnvelope = nullptr;
    engine::GameObject* getAD = nullptr;
    engine::GameObject* getADIcon = nullptr;
    engine::Button* getAdButton = nullptr;
    engine::GameObject* getCash = nullptr;
    engine::Button* getCashButton = nullptr;
    engine::Text* cashNum = nullptr;
    engine::GameObject* mask = nullptr;
    engine::GameObject* waitOpen = nullptr;
    engine::Text* waitOpenDesc = nullptr;
    engine::Text* getRedPacketTip1 = nullptr;
    engine::Text* getRedPacketTip2 = nullptr;
    engine::Button* waitOpenClickButton = nullptr;
    engine::Button* waitOpenCloseButton = nullptr;
    engine::GameObject* haveOpen = nullptr;
    engine::Text* currRedNum = nullptr;
    engine::Text* allRedNum = nullptr;
    engine::Button* haveOpenGetCashButton = nullptr;
    engine::Button* getCashRecordButton = nullptr;
    engine::Button* haveOpenCloseButton = nullptr;
    engine::GameObject* cashRecordBtn = nullptr;
    engine::GameObject* cashTips = nullptr;
    engine::GameObject* cashTipsObj = nullptr;
    std::vector<engine::Text*> cashMaxNumTexts;
    engine::Button* closeCashTipsButton = nullptr;
    engine::GameObject* fillInfo = nullptr;
    engine::InputField* nameInput = nullptr;
    engine::InputField* acountInput = nullptr;
    engine::InputField* phoneInput = nullptr;
    engine::Button* subFillInfoButton = nullptr;
    engine::Button* closeFillInfoButton = nullptr;
    engine::GameObject* SubInfo = nullptr;
    engine::Text* acountText = nullptr;
    engine::Text* idText = nullptr;
    engine::Button* closeSubInfoButton = nullptr;
    engine::GameObject* cashRecord = nullptr;
    engine::Text* recordID = nullptr;
    engine::Text* recordDate = nullptr;
    engine::Text* recordCashNum = nullptr;
    engine::Button* closeCashRecordButton = nullptr;

    // Binds the buttons, hides every panel, shows the cached balance and hides the widget; a
    // second manager destroys itself.
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    // Takes at most one reply a frame while initialised; a frame that writes the balance
    // through takes none.
    void Update() override;

    // Picks the server from `redPacketUrl` and logs in; only the first Init has an effect.
    void Init(const std::vector<std::string>& redPacketUrl, RedPacketListener* listener,
              float _successRedPacketInterval, float _failedRedPacketInterval);
    // Fetches the remote configuration from `configUrl` ({0}: the version), then logs in to one
    // of its servers; the local configuration stands in after the first failed fetch, and the
    // fetch is retried every 5 s until it succeeds.
    void Init(const std::string& configUrl, RedPacketListener* listener, float _successRedPacketInterval,
              float _failedRedPacketInterval);
    // As above with remoteConfigUrl; `testMode` fetches the test variant.
    void Init(RedPacketListener* listener, bool testMode, float _successRedPacketInterval,
              float _failedRedPacketInterval);
    // After every cleared pair: asks for a packet, or re-pops a waiting one, when the intervals allow.
    void CheckRedPacket();
    // Sends the open request and stamps lastQequestRedTime.
    void OpenRedPacket();
    void RequestAD();
    void SendLoginMsg();
    void RequestCashRecord();
    // Sets the withdrawal threshold and its three texts.
    void SetMaxCashLimit(int num);
    // Sets both tip texts of the waiting panel.
    void SetGetRedPacketTips(const std::string& desc);
    void Show();
    void Hide();
    // Shows and caches the balance `_num`, 0 included; a negative value (a reply that carried no
    // usable balance, kNoBalance) shows the cached one.
    void SetPlayerMoney(float _num);
    float GetPlayerMoney() const;
    // The stored "PlayerId" (0 when none or unreadable).
    int64_t GetPlayerId() const;
    bool isConnectServer() const { return playerId != 0; }
    void AddListener(const std::string& msgPath, std::function<void(const std::string&)> action);
    void RemoveListener(const std::string& msgPath);
    void SetLocalRedPacketConfig(RemoteConfig config) { localConfig = std::move(config); }
    void SetRemoteDefaultUrl(const std::string& pattern) { remoteConfigUrl = pattern; }
    void IsOpenLog(bool open) { isOpenLog = open; }
    void SetFakerPackName(const std::string& name) { fakerPackName = name; }
    void SetWaitOpenTriggerInterval(float seconds) { waitOpenTriggerInterval = seconds; }
    std::string GetFakerPackName();

    // Panels and buttons.
    void RefreshState();
    void ShowWaitOpen();
    // The waiting panel of a packet that arrived by itself, in its turn among the pop-ups.
    void OfferWaitOpen();
    // Whether the waiting or the opened packet's panel is up.
    bool PanelShowing() const;
    void ShowHaveOpen(float moneyNum);
    void GetADHandler() { ShowWaitOpen(); }
    void GetCashHandler();
    void WaitOpenHandler();
    void CloseRedEnvelope();
    void OpenCashTips();
    void CloseCashTips();
    void OnSubInfoHandle();
    void ReceiveSubResult(const GCCashTrigger& reply);
    void CloseInfo();
    void OpenCashRecord();
    void CloseCashRecord();

    // Handles one reply (the per-frame step calls it; tests and benchmarks too).
    void HandleMessage(const Message& msg);
    // The balance line of the opened panel.
    std::string BalanceLine() const { return TovrelGames::i18n::Lang::Format("余额：{0}元", MoneyText(playerMoney)); }

private:
    bool InitCommon(RedPacketListener* listener, float _successRedPacketInterval, float _failedRedPacketInterval);
    std::string PickUrl(const std::vector<std::string>& urls);
    engine::Routine LoadRemoteConfig(std::string pattern);
    static std::string DefaultRemoteConfigUrl();
    void Send(const char* route, const std::string& body);
    void OnNetworkError();
    void OnLogin(const GCLogin& r);
    void OnCashRecord(const GCCashRecord& r);
    // Shows and stores `value` as the balance, 0 included (a withdrawal that emptied it).
    void ReplaceBalance(float value);
    // Shows `value` (below 0 as 0) as the balance without storing it; answers what it shows.
    float ShowBalance(float value);
    std::string MoneyKey() const;
    void PlayShake();
    void PauseShake();
    static void ShowPanel(engine::GameObject* panel);
    static void HidePanel(engine::GameObject* panel, std::function<void()> then = nullptr);
    void HideMaskIfIdle();
    static void ShowTips(const std::string& text);
    void BindButtons();

    engine::SequencePtr shake_;
    BalanceCache balance_;
    std::string storedPlayerId_;  // the stored "PlayerId" (read once, then kept with each login)
    bool subscribed_ = false;
    static inline RedPacketManager* instance_ = nullptr;
};

}  // namespace tovrel
