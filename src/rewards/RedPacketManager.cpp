/*
 * Drives the red-packet exchange: requests go out through Send, and replies come back as buffered
 * messages that Update passes to HandleMessage one at a time, whose branches change the state and
 * the panels. InitCommon must have run first, because CheckRedPacket and Update do nothing until
 * isInit is set. The login reply supplies playerId and the key under which the balance is cached.
 * After that CheckRedPacket either asks for a packet or shows the waiting one again, depending on
 * isHaveRedCash and two time stamps.
 */
#include "rewards/RedPacketManager.h"

#include <algorithm>
#include <charconv>

#include "common/DeviceUtils.h"
#include "common/GameUtils.h"
#include "common/ServerReply.h"
#include "common/TovrelMainThreadDispatcher.h"
#include "config/Lang.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "rewards/net/NetworkManager.h"
#include "ui/BubbleManager.h"

namespace tovrel {

namespace {
constexpr const char* kPlayerIdKey = "PlayerId";

// The tick difference becomes a double before the division, so fractions survive: half of
// TicksPerSecond gives 0.5.
double SecondsSince(const engine::DateTime& then)
{
    return double(engine::WallClock::Now().ticks - then.ticks) / engine::DateTime::TicksPerSecond;
}

std::vector<uint8_t> Utf8(const std::string& text)
{
    return {text.begin(), text.end()};
}
}  // namespace

void RedPacketManager::Awake()
{
    // A second manager leaves before it binds a button or touches a panel, so instance_ stays with
    // the first.
    if (instance_ && instance_ != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    BindButtons();
    instance_ = this;
    // Must be read before ShowBalance below, because MoneyKey puts this id in front of its suffix:
    // a stored "42" reads the balance under "42PlayerMoney".
    storedPlayerId_ = engine::Preferences::GetString(kPlayerIdKey, "");
    for (engine::GameObject* panel :
         {fillInfo, SubInfo, cashTips, mask, waitOpen, haveOpen, getAD, getCash, cashRecord})
        if (panel) panel->SetActive(false);
    if (waitOpenDesc) waitOpenDesc->text = TovrelGames::i18n::Lang::Text(kNormalWaitText);
    ShowBalance(balance_.Read(MoneyKey()));
    Hide();
}

void RedPacketManager::OnApplicationQuit()
{
    // A changed balance is normally written by Update in the next frame, and on quitting there may
    // be no such frame.
    balance_.Flush();
}

void RedPacketManager::OnDestroy()
{
    balance_.Flush();
    if (shake_) shake_->Kill();
    // A duplicate destroyed by Awake also ends up here, and it must not clear the pointer to the
    // first manager.
    if (instance_ == this) instance_ = nullptr;
}

bool RedPacketManager::InitCommon(RedPacketListener* listener, float _successRedPacketInterval,
                                  float _failedRedPacketInterval)
{
    // A repeated call gets false and changes nothing, so the first listener and intervals stay in
    // force. The listener is kept as a plain pointer and not owned here, so it has to outlive its
    // use by the manager.
    if (isInit) return false;
    successRedPacketInterval = _successRedPacketInterval;
    failedRedPacketInterval = _failedRedPacketInterval;
    redPacketListener = listener;
    MainThreadDispatcher::EnsureCreated();
    engine::Log::Info("MainThreadDispatcher");
    NetworkManager::Init();
    // Looks the manager up at each call instead of capturing it, so the function still works after
    // the manager is destroyed and then answers an empty name.
    NetworkManager::packageName = [] { return instance_ ? instance_->GetFakerPackName() : std::string(); };
    isInit = true;
    if (!subscribed_) {
        subscribed_ = true;
        NetworkManager::errorHandlerAction.push_back([] {
            if (instance_) instance_->OnNetworkError();
        });
    }
    return true;
}

std::string RedPacketManager::PickUrl(const std::vector<std::string>& urls)
{
    // The result is assigned back to url, so an empty list leaves the address as it was.
    if (urls.empty()) return url;
    return urls[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(urls.size())))];
}

void RedPacketManager::Init(const std::vector<std::string>& redPacketUrl, RedPacketListener* listener,
                            float _successRedPacketInterval, float _failedRedPacketInterval)
{
    if (!InitCommon(listener, _successRedPacketInterval, _failedRedPacketInterval)) return;
    // The address has to be chosen before the login, since Send builds the request from url.
    url = PickUrl(redPacketUrl);
    if (getCash) getCash->SetActive(true);
    SendLoginMsg();
}

void RedPacketManager::Init(const std::string& configUrl, RedPacketListener* listener, float _successRedPacketInterval,
                            float _failedRedPacketInterval)
{
    // isInit is already set while the configuration is being fetched, so another Init in that time
    // is refused.
    if (!InitCommon(listener, _successRedPacketInterval, _failedRedPacketInterval)) return;
    StartRoutine(LoadRemoteConfig(configUrl), "LoadRemoteConfig");
}

void RedPacketManager::Init(RedPacketListener* listener, bool testMode, float _successRedPacketInterval,
                            float _failedRedPacketInterval)
{
    // Tested here as well as in InitCommon, so that a late call cannot change isTestMode under a
    // client that is already running.
    if (isInit) return;
    isTestMode = testMode;
    Init(remoteConfigUrl, listener, _successRedPacketInterval, _failedRedPacketInterval);
}

void RedPacketManager::OnNetworkError()
{
    ShowTips(kNetworkFailed);
    // The error arrives without a route, so an outstanding withdrawal is released whichever
    // request failed.
    isHaveSub = false;
}

std::string RedPacketManager::GetFakerPackName()
{
    // The fallback is stored on first use. A name set later still replaces it, and setting an
    // empty name brings the application's identifier back on the next call.
    if (fakerPackName.empty()) fakerPackName = engine::Application::identifier;
    return fakerPackName;
}

void RedPacketManager::Send(const char* routeName, const std::string& body)
{
    const std::string routeText = routeName;
    // Until a login reply has set playerId, each request is preceded by a login; the request
    // itself follows at once without waiting for the answer. The route test stops SendLoginMsg,
    // which also uses Send, from calling itself without end.
    if (playerId == 0 && routeText != route::kLogin) SendLoginMsg();
    if (isOpenLog) engine::Log::Info("向服务器发送" + routeText);
    NetworkManager::SendMessage(url + "/" + routeText, routeText, Utf8(body), kTimeout);
}

void RedPacketManager::SendLoginMsg()
{
    CGLogin login;
    login.device = "android";
    login.deviceidfa = TovrelGames::Utils::DeviceUtils::getDeviceIdfa();
    login.appversion = engine::Application::version;
    login.deviceudid = NetworkManager::GetUDID();
    login.gamePackage = GetFakerPackName();
    login.realGamePackage = engine::Application::identifier;
    Send(route::kLogin, login.Json());
}

void RedPacketManager::RequestAD()
{
    Send(route::kLookAd, CGLookAd{}.Json());
}

void RedPacketManager::RequestCashRecord()
{
    Send(route::kCashRecord, EmptyBody());
}

void RedPacketManager::OpenRedPacket()
{
    Send(route::kCash, EmptyBody());
    // With this stamp later than lastReceiveRedTime the request counts as unanswered, and
    // WaitOpenHandler sends it again instead of asking the listener.
    lastQequestRedTime = engine::WallClock::Now();
}

void RedPacketManager::CheckRedPacket()
{
    if (!isInit) return;
    if (isOpenLog) engine::Log::Info("CheckRedEnvelope");
    if (isHaveRedCash) {
        // A packet shown and declined counts as offered: it comes back no sooner than the next
        // offer could.
        if (SecondsSince(currRedTriggerTimer) > std::max<double>(waitOpenTriggerInterval, kLeastOfferSeconds)) {
            OfferWaitOpen();
            currRedTriggerTimer = engine::WallClock::Now();
        }
        // No new packet is requested while one is still waiting to be opened.
        return;
    }
    // The server offers at most one packet every 30 s; a configuration asking faster gains nothing.
    if (SecondsSince(LastCashADTime) >= std::max<double>(currRedPacketInterval, kLeastOfferSeconds)) {
        // Stamped when the request leaves, not when it is answered, so a lost request is simply
        // followed by another after the interval. With an interval of 50, a check at 49 s does
        // nothing and one at 50 s asks again.
        currRedTriggerTimer = LastCashADTime = engine::WallClock::Now();
        RequestAD();
    }
}

void RedPacketManager::Update()
{
    // A balance changed by the last reply is written this frame; the next reply waits a frame.
    if (balance_.Flush()) return;
    if (!isInit || !NetworkManager::HasBufferedMessage()) return;
    HandleMessage(NetworkManager::GetBufferedMessage());
    // One reply a frame: the rest wait for the frames after.
    if (NetworkManager::HasBufferedMessage()) engine::Engine::RequestFrame();
}

void RedPacketManager::HandleMessage(const Message& msg)
{
    const std::string& type = msg.Type();
    const std::string text = msg.Text();
    if (isOpenLog) {
        engine::Log::Info("收到服务器消息" + type);
        // The withdrawal reply may echo the player's payment details; it is never logged.
        if (type != route::kCashTrigger) engine::Log::Info("收到服务器消息" + serverreply::LogPrefix(text));
    }
    auto refused = [&] { engine::Log::Warning("red packet: ignored an unreadable \"" + type + "\" reply"); };
    if (type == route::kLogin) {
        // A login without a player id logs nobody in: the stored player and its balance stay.
        auto r = GCLogin::Parse(text);
        if (r && r->id > 0)
            OnLogin(*r);
        else
            refused();
    } else if (type == route::kLookAd) {
        auto r = GCLookAd::Parse(text);
        if (!r) return refused();
        // Set before OfferWaitOpen, whose queued callback shows the panel only while this flag is
        // true.
        isHaveRedCash = r->hasRedPacket;
        if (r->hasRedPacket) {
            currRedPacketInterval = successRedPacketInterval;
            currRedTriggerTimer = engine::WallClock::Now();
            OfferWaitOpen();
        } else {
            currRedPacketInterval = failedRedPacketInterval;
        }
    } else if (type == route::kCash) {
        auto r = GCCash::Parse(text);
        // The open request stays unanswered, so "open" sends it again.
        if (!r) return refused();
        // Must precede ShowHaveOpen, which calls RefreshState and so picks the icon from this
        // flag. ShowHaveOpen also writes the balance line from the old balance, hence the second
        // write after SetPlayerMoney.
        isHaveRedCash = r->hasRedPacket;
        ShowHaveOpen(r->redMoney);
        SetPlayerMoney(r->sumCash);
        // The opened panel shows the balance with this packet in it.
        if (allRedNum) allRedNum->text = BalanceLine();
        // Marks the open request as answered, so the next tap on "open" goes to the listener
        // again.
        lastReceiveRedTime = engine::WallClock::Now();
    } else if (type == route::kCashTrigger) {
        auto r = GCCashTrigger::Parse(text);
        if (!r) {
            // An unreadable answer still ends the withdrawal; otherwise it would count as
            // outstanding.
            isHaveSub = false;
            return refused();
        }
        // The remainder is in place before the accepted panel shows it.
        SetPlayerMoney(r->surplusCash);
        ReceiveSubResult(*r);
    } else if (type == route::kCashRecord) {
        if (auto r = GCCashRecord::Parse(text))
            OnCashRecord(*r);
        else
            refused();
    } else if (auto it = msgHandleDic.find(type); it != msgHandleDic.end() && it->second) {
        // Reached only by types that match no route above, so a handler registered under a
        // built-in route is not called. A type without a handler is ignored.
        it->second(text);
    }
}

void RedPacketManager::OnLogin(const GCLogin& r)
{
    playerId = r.id;
    isHaveRedCash = r.hasRedPacket;
    currRedPacketInterval = failedRedPacketInterval;
    if (isOpenLog) engine::Log::Info("用户ID:" + std::to_string(r.id));
    // The balance is this player's: it goes under their key, never over another player's.
    storedPlayerId_ = std::to_string(r.id);
    engine::Preferences::SetString(kPlayerIdKey, storedPlayerId_);
    SetPlayerMoney(r.sumCash);
    // Comes after playerId is set, or Send would put another login in front of it.
    RequestCashRecord();
    RefreshState();
    // Called last, so the listener finds the player, the balance and the icons already up to date.
    if (redPacketListener) redPacketListener->onInitSuccess();
}

void RedPacketManager::OnCashRecord(const GCCashRecord& r)
{
    auto date = CashDateText(r.createTime);
    // Counted in UTF-8 characters' bytes would cut a character; ids are ASCII, anything else is refused.
    if (!date || r.uuid.size() < 8) return;
    if (!lastCashRecord) lastCashRecord.emplace();
    lastCashRecord->cashDate = *date;
    lastCashRecord->cashNum = r.cashNum;
    // The order number is the first eight characters of the uuid followed by the player id:
    // "a1b2c3d4-77" for player 42 becomes "a1b2c3d442".
    lastCashRecord->cashID = r.uuid.substr(0, 8) + std::to_string(playerId);
    RefreshState();
}

std::string RedPacketManager::MoneyKey() const
{
    return storedPlayerId_ + "PlayerMoney";
}

void RedPacketManager::SetPlayerMoney(float _num)
{
    // The server's balance is the truth, 0 included (a withdrawal whose reply was lost, an account
    // emptied elsewhere); only a reply without a usable balance leaves the cached one standing.
    if (_num >= 0) return ReplaceBalance(_num);
    ShowBalance(balance_.Read(MoneyKey()));
}

void RedPacketManager::ReplaceBalance(float value)
{
    // Stores what ShowBalance answers, so the cached value is the one on screen and never below 0.
    balance_.Write(MoneyKey(), ShowBalance(value));
}

float RedPacketManager::ShowBalance(float value)
{
    playerMoney = value > 0 ? value : 0;
    if (cashNum) cashNum->text = TovrelGames::i18n::Lang::Format("{0}元", MoneyText(playerMoney));
    return playerMoney;
}

float RedPacketManager::GetPlayerMoney() const
{
    const std::string id = engine::Preferences::GetString(kPlayerIdKey, std::to_string(playerId));
    return balance_.Read(id + "PlayerMoney");
}

int64_t RedPacketManager::GetPlayerId() const
{
    const std::string text = engine::Preferences::GetString(kPlayerIdKey, std::to_string(playerId));
    int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text has to be a number that fits: "42" gives 42, while "42x", an empty text or an
    // overflowing value gives 0.
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

void RedPacketManager::AddListener(const std::string& msgPath, std::function<void(const std::string&)> action)
{
    // Each route holds one handler: a second registration replaces the first, and an empty
    // function removes it.
    if (action)
        msgHandleDic[msgPath] = std::move(action);
    else
        msgHandleDic.erase(msgPath);
}

void RedPacketManager::RemoveListener(const std::string& msgPath)
{
    msgHandleDic.erase(msgPath);
}

void RedPacketManager::ShowTips(const std::string& text)
{
    // Without a BubbleManager the tip is dropped.
    if (auto* toast = BubbleManager::Instance()) toast->ShowTips(text);
}

}  // namespace tovrel
