#include "scene/RobBuilder.h"

#include <string>
#include <vector>

#include "config/Lang.h"
#include "core/PlayGameController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ScrollRect.h"
#include "rewards/RedManager.h"
#include "rewards/RedPacketManager.h"
#include "rewards/rob/RobManager.h"
#include "rewards/rob/RobScreens.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "ui/StepAside.h"

namespace scene {

using engine::GameObject;
using engine::Text;
using TovrelGames::i18n::Lang;
using namespace roundlook;

namespace {

// Shows or hides a canvas after every frame's updates, as `covered` says.
class HideWhileCovered : public engine::Component {
public:
    // The object to switch. It should not be the one that carries this component, or hiding it
    // would also stop the check that shows it again.
    GameObject* target = nullptr;
    // Asked once per frame, so it should be cheap and free of side effects.
    std::function<bool()> covered;
    // Does nothing until both fields are set. Running after the updates, it sees the state they
    // left in the same frame. The target is set from this watcher's answer alone, so two watchers
    // with different answers on one target would override each other.
    void LateUpdate() override
    {
        if (!target || !covered) return;
        const bool show = !covered();
        if (target->activeSelf() != show) target->SetActive(show);
    }
};

const engine::Color kRed{0.78f, 0.12f, 0.1f, 1};
const engine::Color kGreen{0.2f, 0.62f, 0.3f, 1};
const engine::Color kGrey{0.55f, 0.45f, 0.36f, 1};

// A kit button whose click the rob components bind themselves.
engine::Button* Unbound(const std::string& name, GameObject* parent, const std::string& sprite,
                        const std::string& caption, engine::Vec2 pos, engine::Vec2 size)
{
    // The empty listener only satisfies the helper and is removed at once, so the rob components
    // start from a button with no reaction.
    engine::Button* b = kit::SpriteButton(name, parent, sprite, caption, pos, size, "", [] {});
    b->onClick.RemoveAllListeners();
    return b;
}

// Finds the text of a kit button by its child name "Caption". The result is null when there is no
// such child, so callers must expect that.
Text* Caption(engine::Button* b)
{
    GameObject* c = b->gameObject()->FindChild("Caption");
    return c ? c->GetComponent<Text>() : nullptr;
}

// A light strip behind a row.
GameObject* Strip(const std::string& name, GameObject* parent, engine::Vec2 pos, engine::Vec2 size)
{
    engine::Image* strip = kit::Picture(name, parent, "UI/panel_inner", pos, size, {1, 1, 1, 1});
    strip->type = engine::Image::Type::Sliced;
    strip->sliceBorder = 40;
    return strip->gameObject();
}

// The entry button: a red pill with "抢" and the badge that shakes while attempts are left.
void BuildEntry(GameObject* canvas, TR::Rob::RobManager& m)
{
    m.openRob = Unbound("OpenRob", canvas, "button_red", Lang::Text("抢"), {430, 390}, {170, 150});
    kit::ShadowLabel("Title", m.openRob->gameObject(), Lang::Text("抢红包"), {0, -95}, {200, 50}, 34, kGold);
    engine::Image* badge = kit::Picture("RedTips", m.openRob->gameObject(), "UI/white", {62, 52}, {44, 44}, kRed);
    badge->color = {0.95f, 0.15f, 0.1f, 1};
    kit::Label("Dot", badge->gameObject(), "!", {0, 0}, {44, 44}, 32, engine::Color::White(),
               engine::TextAnchor::MiddleCenter, true);
    m.redTips = badge->gameObject();
    // 0: beside the red packet on the campaign screens; 1: the play screen, clear of its top bar.
    m.openRobPos = {{430, 390, 0}, {430, 330, 0}};
}

void BuildRobPage(GameObject* panel, TR::Rob::RobPopup& p)
{
    p.RobContent = panel;
    p.RobSurplusRobNum = kit::Label("RobSurplusRobNum", panel, Lang::Text(TR::Rob::RobPopup::kSurplus) + "0", {0, 430},
                                    {760, 70}, 44, kBrown, engine::TextAnchor::MiddleCenter, true);
    for (int k = 0; k < 5; ++k) {
        GameObject* row = Strip("RobItem" + std::to_string(k + 1), panel, {0, 300.f - k * 150}, {800, 130});
        auto* item = row->AddComponentWith<TR::Rob::RobItem>([&](TR::Rob::RobItem& i) {
            i.PlayerName = kit::Label("PlayerName", row, "", {-210, 0}, {340, 70}, 40, kBrown,
                                      engine::TextAnchor::MiddleLeft, true);
            i.RobMoney = kit::Label("RobMoney", row, "", {60, 0}, {200, 70}, 42, kRed);
            i.Result = kit::Label("Result", row, "", {270, 0}, {220, 70}, 38, kGrey);
            i.Rob = Unbound("Rob", row, "button_orange", Lang::Text("抢"), {270, 0}, {200, 100});
        });
        item->Rob->gameObject()->SetActive(false);
        p.RobItems.push_back(item);
    }
    p.AddTime =
        Unbound("AddTime", panel, "button_green", Lang::Text(TR::Rob::RobManager::kAddOnce), {-250, -470}, {260, 120});
    p.AddTimeCountDown = Caption(p.AddTime);
    kit::Label("AddTimeNote", panel, Lang::Text("看视频加次数"), {-250, -560}, {260, 50}, 30, kGrey);
    p.ChangeButton = Unbound("ChangeButton", panel, "button_blue", Lang::Text("换一批"), {0, -470}, {220, 120});
    kit::Label("ChangeNote", panel, Lang::Text("看视频换人"), {0, -560}, {260, 50}, 30, kGrey);
    p.RobRecordButton =
        Unbound("RobRecordButton", panel, "button_purple", Lang::Text("抢夺记录"), {250, -470}, {240, 120});
}

// A pooled list of history rows under the tabs.
TR::Rob::UIScrollControl* RecordList(const std::string& name, GameObject* parent)
{
    GameObject* view = kit::Node(name, parent, {0, -60}, {820, 700});
    view->AddComponentWith<engine::Image>([](engine::Image& i) { i.color = {0, 0, 0, 0}; });
    view->AddComponent<engine::RectMask>();
    GameObject* content = kit::Node("Content", view, {0, 0}, {820, 700});
    content->rect().anchorMin = content->rect().anchorMax = {0.5f, 1};
    content->rect().pivot = {0.5f, 1};
    view->AddComponentWith<engine::ScrollRect>([&](engine::ScrollRect& s) {
        s.content = content;
        s.viewport = view;
        s.horizontal = false;
        s.vertical = true;
    });
    return view->AddComponent<TR::Rob::UIScrollControl>();
}

// A hidden history row template of component `Row`: a name, an amount in `money` colour and a time.
template <class Row>
GameObject* RecordRow(const std::string& name, GameObject* parent, engine::Color money)
{
    GameObject* row = Strip(name, parent, {0, 0}, {800, 180});
    row->AddComponentWith<Row>([&](Row& r) {
        r.PlayerName =
            kit::Label("PlayerName", row, "", {-200, 30}, {360, 64}, 40, kBrown, engine::TextAnchor::MiddleLeft, true);
        r.RobMoney = kit::Label("RobMoney", row, "", {250, 0}, {240, 70}, 44, money);
        r.Time = kit::Label("Time", row, "", {-200, -40}, {360, 54}, 32, kGrey, engine::TextAnchor::MiddleLeft);
    });
    row->SetActive(false);
    return row;
}

// The history page: two tabs, the player's own robs and the robs of others, each a pooled list;
// the switch picture sits behind the selected tab.
void BuildRecordPage(GameObject* root, const engine::Vec2 size, TR::Rob::RobPopup& p)
{
    GameObject* page = Panel("RobRecordContent", root, {0, 0}, size, Lang::Text("抢夺记录"));
    p.RobRecordContent = page;
    p.switchImage = kit::Picture("Switch", page, "UI/panel_inner", {-190, 470}, {360, 100}, {1, 1, 1, 1});
    p.switchImage->color = {1, 0.85f, 0.55f, 1};
    p.switchSprites = {kit::SpriteOrNull("UI/panel_inner"), kit::SpriteOrNull("UI/panel_inner")};
    p.StartRob = Unbound("StartRob", page, "button_orange", Lang::Text("我的抢夺"), {-190, 470}, {340, 100});
    p.PassiveRobRecord =
        Unbound("PassiveRobRecord", page, "button_blue", Lang::Text("被抢记录"), {190, 470}, {340, 100});

    p.RobObj = kit::Node("RobObj", page, {0, 0}, size);
    p.RobSuccess = kit::Label("RobSuccess", p.RobObj, Lang::Text(TR::Rob::RobPopup::kSuccess) + "0", {0, 370},
                              {760, 70}, 42, kBrown, engine::TextAnchor::MiddleCenter, true);
    p.shopSv = RecordList("shopSv", p.RobObj);

    // The row template, kept hidden; the list copies it.
    p.RobRecordItem = RecordRow<TR::Rob::RobRecordItem>("RobRecordItem", p.RobObj, kRed);

    // The robs suffered: the same list, each row who took how much.
    p.PassiveRobRecordObj = kit::Node("PassiveRobRecordObj", page, {0, 0}, size);
    p.passiveSv = RecordList("passiveSv", p.PassiveRobRecordObj);
    p.PassiveRobRecordTemplate =
        RecordRow<TR::Rob::PassiveRobRecordItem>("PassiveRobRecordItem", p.PassiveRobRecordObj, kGrey);
    p.PassiveEmpty =
        kit::Label("Empty", p.PassiveRobRecordObj, Lang::Text("暂无被抢记录"), {0, 0}, {700, 80}, 42, kGrey)
            ->gameObject();
    p.PassiveRobRecordObj->SetActive(false);
    page->SetActive(false);
}

// The stop-the-arrow window over the popup.
void BuildRobWindow(GameObject* root, TR::Rob::RobPopup& p)
{
    GameObject* layer = DimLayer("RobWindow", root, 0.5f);
    const engine::Vec2 size{860, 860};
    GameObject* panel = Panel("Panel", layer, {0, 0}, size, Lang::Text("抢红包"));
    p.RobWindo = layer->AddComponentWith<RobWindow>([&](RobWindow& w) {
        w.PlayerName = kit::Label("PlayerName", panel, "", {-210, 250}, {360, 70}, 40, kBrown,
                                  engine::TextAnchor::MiddleCenter, true);
        kit::Label("Vs", panel, "VS", {0, 250}, {100, 70}, 44, kRed, engine::TextAnchor::MiddleCenter, true);
        w.OtherName = kit::Label("OtherName", panel, "", {210, 250}, {360, 70}, 40, kBrown,
                                 engine::TextAnchor::MiddleCenter, true);
        w.bg = kit::Node("bg", panel, {0, 60}, {600, 200});
        engine::Image* failZone = kit::Picture("FailZone", w.bg, "UI/white", {-135, 0}, {270, 90}, kRed);
        failZone->color = {0.85f, 0.3f, 0.25f, 1};
        kit::Label("FailText", failZone->gameObject(), Lang::Text("失败"), {0, 0}, {200, 60}, 36,
                   engine::Color::White(), engine::TextAnchor::MiddleCenter, true);
        engine::Image* hitZone = kit::Picture("SuccessZone", w.bg, "UI/white", {135, 0}, {270, 90}, kGreen);
        hitZone->color = {0.3f, 0.72f, 0.35f, 1};
        kit::Label("SuccessText", hitZone->gameObject(), Lang::Text("成功"), {0, 0}, {200, 60}, 36,
                   engine::Color::White(), engine::TextAnchor::MiddleCenter, true);
        engine::Image* arrow = kit::Picture("arrow", w.bg, "UI/wheel_pointer", {0, 0}, {60, 86}, kGold);
        arrow->preserveAspect = true;
        w.arrow = arrow->gameObject();
        kit::Label("Hint", w.bg, Lang::Text("停在绿色区域即可抢到"), {0, -90}, {600, 50}, 30, kGrey);
        w.result = kit::Picture("result", panel, "UI/red_packet", {0, 60}, {220, 220}, kRed);
        w.result->preserveAspect = true;
        w.result->gameObject()->SetActive(false);
        w.success = kit::SpriteOrNull("UI/red_packet");
        w.fail = kit::SpriteOrNull("UI/lock");
        w.resultMoney = kit::Label("resultMoney", panel, "", {0, -100}, {600, 90}, 64, kBrown,
                                   engine::TextAnchor::MiddleCenter, true);
        w.resultMoney->richText = true;
        w.Stop = Unbound("Stop", panel, "button_orange", Lang::Text("停"), {0, -260}, {320, 130});
        w.Close = Unbound("Close", panel, "close", "", {size.x / 2 - 40, size.y / 2 - 120}, {110, 110});
    });
    layer->SetActive(false);
}

}  // namespace

GameObject* BuildRobLayer()
{
    if (auto* existing = TR::Rob::RobManager::Instance(); existing && existing->gameObject())
        return existing->gameObject()->Root();
    // The popup lies over the red-packet layer, under the toast.
    GameObject* canvas = kit::Canvas("RobCanvas", 910);
    GameObject* popupRoot = DimLayer("RobPopup", canvas, 0.6f);
    popupRoot->AddComponent<engine::CanvasGroup>();
    const engine::Vec2 size{900, 1300};
    GameObject* page = Panel("RobContent", popupRoot, {0, 0}, size, Lang::Text("抢红包"));
    auto* popup = popupRoot->AddComponentWith<TR::Rob::RobPopup>([&](TR::Rob::RobPopup& p) {
        BuildRobPage(page, p);
        p.CloseButton = Unbound("CloseButton", popupRoot, "close", "", {size.x / 2 - 40, size.y / 2 - 120}, {110, 110});
        BuildRecordPage(popupRoot, size, p);
        BuildRobWindow(popupRoot, p);
    });
    // The close button lies over both pages: on the history page it goes back to the rob page.
    popup->CloseButton->gameObject()->SetAsLastSibling();
    popup->RobWindo->gameObject()->SetAsLastSibling();
    popupRoot->SetActive(false);
    // The entry button lies under the red-packet panels, which keep their own buttons free.
    GameObject* entryCanvas = kit::Canvas("RobEntryCanvas", 890);
    canvas->AddComponentWith<TR::Rob::RobManager>([&](TR::Rob::RobManager& m) {
        BuildEntry(entryCanvas, m);
        m.robPopup = popup;
    });
    return canvas;
}

// RedManager must exist already, so build the red-packet layer first; otherwise robInit and
// robSetUrl are not set. The play screen may be null, which skips its part. RobManager is looked
// up at each call and may come later.
void WireRob(PlayGameController* play)
{
    if (auto* red = RedManager::Instance()) {
        red->robInit = [] {
            if (auto* rob = TR::Rob::RobManager::Instance()) rob->Init();
        };
        red->robSetUrl = [](const std::vector<std::string>& urls) {
            if (auto* rob = TR::Rob::RobManager::Instance()) rob->SetUrl(urls);
        };
    }
    if (play)
        play->openRobPos = [](int state) {
            if (auto* rob = TR::Rob::RobManager::Instance()) rob->OpenRobPos(state);
        };
}

// Finds the entry canvas by name, so it has to be called after BuildRobLayer. If the owner or the
// canvas is missing, nothing is attached and the condition is dropped. Whatever `covered` captures
// must live as long as the owner's component.
void HideRobEntryUnder(GameObject* owner, std::function<bool()> covered)
{
    GameObject* entryCanvas = GameObject::Find("RobEntryCanvas");
    if (!owner || !entryCanvas) return;
    owner->AddComponentWith<HideWhileCovered>([&](HideWhileCovered& h) {
        h.target = entryCanvas;
        h.covered = std::move(covered);
    });
}

void KeepFloatingButtonsClear(GameObject* owner)
{
    auto* red = tovrel::RedPacketManager::Instance();
    auto* rob = TR::Rob::RobManager::Instance();
    if (!owner) return;
    owner->AddComponentWith<StepAside>([&](StepAside& s) {
        // The packet and its balance first: the rob entry keeps clear of them too.
        if (red && red->getCash) s.items.push_back(red->getCash);
        if (rob && rob->openRob) s.items.push_back(rob->openRob->gameObject());
        // Down the right side, then down the left, every 50 units clear of the screen's edges.
        for (float x : {430.0f, -430.0f})
            for (float y = 800; y >= -800; y -= 50) s.places.push_back({x, y});
    });
}

}  // namespace scene
