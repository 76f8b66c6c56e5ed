#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "config/Lang.h"
#include "core/PlayGameController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/InputField.h"
#include "engine/Scene.h"
#include "progression/HomeController.h"
#include "rewards/PaoMaDengManager.h"
#include "rewards/RedManager.h"
#include "rewards/RedPacketManager.h"
#include "scene/RedPacketBuilder.h"
#include "scene/RoundLook.h"
#include "scene/SceneKit.h"
#include "ui/StepAside.h"

namespace scene {

using engine::GameObject;
using engine::Text;
using TovrelGames::i18n::Lang;
using namespace roundlook;

namespace {

const engine::Color kRed{0.78f, 0.12f, 0.1f, 1};
const engine::Color kDeepRed{0.55f, 0.06f, 0.05f, 1};

// The red panel of the packet: the cream panel tinted red, with the gold-lettered ribbon.
GameObject* RedPanel(const std::string& name, GameObject* parent, engine::Vec2 size, const std::string& title)
{
    // The tint is applied on top of what Panel made, and is skipped if the returned object has no
    // image of its own.
    GameObject* panel = Panel(name, parent, {0, 0}, size, title);
    if (auto* img = panel->GetComponent<engine::Image>()) img->color = {0.93f, 0.3f, 0.24f, 1};
    return panel;
}

// A button of the kit whose click the red-packet client binds itself.
engine::Button* Unbound(const std::string& name, GameObject* parent, const std::string& sprite,
                        const std::string& caption, engine::Vec2 pos, engine::Vec2 size)
{
    // The kit helper takes a listener, so an empty one is passed and then removed. The button ends
    // with none, and whatever the client adds later is the sole reaction to a click.
    engine::Button* b = kit::SpriteButton(name, parent, sprite, caption, pos, size, "", [] {});
    b->onClick.RemoveAllListeners();
    return b;
}

// Puts the close button near the top right corner and writes it to the manager's field through the
// reference. For a 780 by 980 panel the centre is (350, 370); at 110 wide it reaches x 405, 15
// past the panel's edge.
void Close(GameObject* panel, engine::Vec2 size, engine::Button*& out)
{
    out = Unbound("CloseButton", panel, "close", "", {size.x / 2 - 40, size.y / 2 - 120}, {110, 110});
}

// A one-line entry on a light strip, with a grey hint while empty.
engine::InputField* Entry(const std::string& name, GameObject* parent, float y, const std::string& caption,
                          const std::string& hint, int limit)
{
    // Caption and strip form two columns: the caption ends at x -150 and the strip begins at 90 -
    // 220 = -130. The caption is aligned right so that it stays next to its field whatever its
    // length.
    kit::Label(name + "Caption", parent, caption, {-250, y}, {200, 80}, 40, kBrown, engine::TextAnchor::MiddleRight,
               true);
    engine::Image* strip = kit::Picture(name, parent, "UI/panel_inner", {90, y}, {440, 96}, {1, 1, 1, 1});
    strip->type = engine::Image::Type::Sliced;
    strip->sliceBorder = 40;
    // The strip has to catch taps, as it is the object that carries the input field.
    strip->raycastTarget = true;
    Text* value =
        kit::Label("Text", strip->gameObject(), "", {0, 0}, {400, 80}, 40, kBrown, engine::TextAnchor::MiddleLeft);
    // Value and placeholder occupy the same spot, 400 wide inside the 440 strip. Both go to the
    // input field, which needs them to tell typed text from the hint.
    Text* placeholder = kit::Label("Placeholder", strip->gameObject(), hint, {0, 0}, {400, 80}, 36,
                                   {0.6f, 0.52f, 0.45f, 1}, engine::TextAnchor::MiddleLeft);
    return strip->gameObject()->AddComponentWith<engine::InputField>([&](engine::InputField& f) {
        f.textComponent = value;
        f.placeholder = placeholder;
        f.characterLimit = limit;
    });
}

// The balance icon and the shaking packet icon, top right of every screen.
void BuildIcons(GameObject* root, tovrel::RedPacketManager& m)
{
    const engine::Vec2 at{430, 590};
    m.getCash = kit::Node("getCash", root, at, {190, 210});
    m.getCashButton = Unbound("Button", m.getCash, "red_packet", "", {0, 20}, {150, 150});
    engine::Image* plate = kit::Picture("Plate", m.getCash, "UI/panel_inner", {0, -70}, {190, 60}, {1, 1, 1, 1});
    plate->type = engine::Image::Type::Sliced;
    plate->sliceBorder = 28;
    plate->color = {0.35f, 0.05f, 0.04f, 0.85f};
    m.cashNum = kit::Label("cashNum", plate->gameObject(), Lang::Format("{0}元", 0), {0, 0}, {180, 56}, 36, kGold,
                           engine::TextAnchor::MiddleCenter, true);
    m.cashNum->bestFit = true;
    m.cashNum->minSize = 18;

    m.getAD = kit::Node("getAD", root, at, {190, 210});
    Glow("Glow", m.getAD, {0, 20}, 230, 0.8f);
    m.getAdButton = Unbound("Button", m.getAD, "red_packet", "", {0, 20}, {160, 160});
    m.getADIcon = m.getAdButton->gameObject();
    m.getADIcon->SetName("Icon");
    kit::ShadowLabel("Caption", m.getAD, Lang::Text("领红包"), {0, -70}, {190, 56}, 38, kGold);
}

void BuildWaitOpen(GameObject* root, tovrel::RedPacketManager& m)
{
    const engine::Vec2 size{780, 980};
    m.waitOpen = RedPanel("waitOpen", root, size, Lang::Text("现金红包"));
    Close(m.waitOpen, size, m.waitOpenCloseButton);
    m.waitOpenDesc = kit::Label("waitOpenDesc", m.waitOpen, "", {0, 200}, {680, 300}, 50, kCream);
    m.waitOpenDesc->richText = true;
    kit::Picture("Packet", m.waitOpen, "UI/red_packet", {0, -80}, {220, 220}, kRed)->preserveAspect = true;
    m.waitOpenClickButton = Unbound("OpenButton", m.waitOpen, "button_orange", Lang::Text("开"), {0, -280}, {340, 140});
    m.getRedPacketTip1 = kit::Label("Tip1", m.waitOpen, "", {0, -400}, {680, 60}, 34, kCream);
}

void BuildHaveOpen(GameObject* root, tovrel::RedPacketManager& m)
{
    const engine::Vec2 size{780, 980};
    m.haveOpen = RedPanel("haveOpen", root, size, Lang::Text("我的红包"));
    Close(m.haveOpen, size, m.haveOpenCloseButton);
    m.allRedNum = kit::Label("allRedNum", m.haveOpen, "", {0, 280}, {680, 80}, 48, kCream,
                             engine::TextAnchor::MiddleCenter, true);
    m.currRedNum = kit::ShadowLabel("currRedNum", m.haveOpen, "", {0, 110}, {680, 170}, 130, kGold);
    kit::Picture("Packet", m.haveOpen, "UI/red_packet", {0, -80}, {170, 170}, kRed)->preserveAspect = true;
    m.haveOpenGetCashButton =
        Unbound("GetCashButton", m.haveOpen, "button_orange", Lang::Text("提现"), {0, -230}, {380, 140});
    m.getCashRecordButton =
        Unbound("CashRecordButton", m.haveOpen, "button_purple", Lang::Text("提现记录"), {0, -350}, {300, 96});
    m.cashRecordBtn = m.getCashRecordButton->gameObject();
    // The second tip line: how more packets come, under the opened packet.
    m.getRedPacketTip2 = kit::Label("Tip2", m.haveOpen, "", {0, -435}, {680, 50}, 32, kCream);
}

void BuildCashTips(GameObject* root, tovrel::RedPacketManager& m)
{
    m.cashTips = DimLayer("cashTips", root, 0.55f);
    const engine::Vec2 size{720, 640};
    m.cashTipsObj = Panel("Panel", m.cashTips, {0, 0}, size, Lang::Text("提现说明"));
    const char* names[] = {"Limit", "Amount", "Rule"};
    const float ys[] = {130, 40, -60};
    const float sizes[] = {52, 42, 36};
    for (int i = 0; i < 3; ++i)
        m.cashMaxNumTexts.push_back(kit::Label(names[i], m.cashTipsObj, "", {0, ys[i]}, {640, 80}, sizes[i], kBrown,
                                               engine::TextAnchor::MiddleCenter, i == 0));
    m.closeCashTipsButton =
        Unbound("OkButton", m.cashTipsObj, "button_green", Lang::Text("知道了"), {0, -200}, {320, 130});
}

void BuildFillInfo(GameObject* root, tovrel::RedPacketManager& m)
{
    const engine::Vec2 size{820, 900};
    m.fillInfo = Panel("fillInfo", root, {0, 0}, size, Lang::Text("提现信息"));
    Close(m.fillInfo, size, m.closeFillInfoButton);
    kit::Label("Hint", m.fillInfo, Lang::Text("请填写收款信息"), {0, 250}, {700, 60}, 38, kBrown);
    m.nameInput = Entry("nameInput", m.fillInfo, 130, Lang::Text("姓名"), Lang::Text("真实姓名"), 20);
    m.acountInput = Entry("acountInput", m.fillInfo, 10, Lang::Text("支付宝"), Lang::Text("支付宝账号"), 40);
    m.phoneInput = Entry("phoneInput", m.fillInfo, -110, Lang::Text("手机号"), Lang::Text("11位手机号"), 20);
    m.subFillInfoButton =
        Unbound("SubmitButton", m.fillInfo, "button_green", Lang::Text("提交"), {0, -290}, {360, 140});
}

void BuildSubInfo(GameObject* root, tovrel::RedPacketManager& m)
{
    const engine::Vec2 size{820, 700};
    m.SubInfo = Panel("SubInfo", root, {0, 0}, size, Lang::Text("提现成功"));
    Close(m.SubInfo, size, m.closeSubInfoButton);
    const engine::Color grey{0.55f, 0.45f, 0.36f, 1};
    kit::Label("Note", m.SubInfo, Lang::Text("提现申请已提交，请留意到账"), {0, 170}, {700, 70}, 40, kBrown,
               engine::TextAnchor::MiddleCenter, true);
    kit::Label("AccountCaption", m.SubInfo, Lang::Text("收款账户"), {0, 95}, {700, 50}, 32, grey);
    m.acountText = kit::Label("acountText", m.SubInfo, "", {0, 45}, {700, 60}, 38, kBrown);
    kit::Label("IdCaption", m.SubInfo, Lang::Text("订单号"), {0, -25}, {700, 50}, 32, grey);
    m.idText = kit::Label("idText", m.SubInfo, "", {0, -75}, {700, 60}, 38, kBrown);
    kit::SpriteButton("OkButton", m.SubInfo, "button_green", Lang::Text("好的"), {0, -190}, {320, 120},
                      "RedPacketManager.CloseInfo", [] {
                          if (auto* c = tovrel::RedPacketManager::Instance()) c->CloseInfo();
                      });
}

void BuildCashRecord(GameObject* root, tovrel::RedPacketManager& m)
{
    const engine::Vec2 size{820, 640};
    m.cashRecord = Panel("cashRecord", root, {0, 0}, size, Lang::Text("提现记录"));
    Close(m.cashRecord, size, m.closeCashRecordButton);
    m.recordID = kit::Label("recordID", m.cashRecord, "", {0, 120}, {700, 70}, 38, kBrown);
    m.recordDate = kit::Label("recordDate", m.cashRecord, "", {0, 30}, {700, 70}, 38, kBrown);
    m.recordCashNum = kit::Label("recordCashNum", m.cashRecord, "", {0, -60}, {700, 70}, 38, kBrown);
}

// Dims what lies under the withdrawal panels while one of them is up.
class FormVeil : public engine::Cloneable<FormVeil> {
public:
    // Both fields are set from outside after the panels exist. Without a veil Update has no
    // effect, and an empty panel list counts as nothing being up.
    engine::GameObject* veil = nullptr;
    std::vector<engine::GameObject*> panels;
    void Update() override
    {
        bool any = false;
        // Null entries are skipped. The test reads each panel's own active flag, so one open panel
        // among the three is enough to keep the veil up.
        for (auto* p : panels) any = any || (p && p->activeSelf());
        // Switches only when the state differs, so a veil that is already right is not set again
        // each frame.
        if (veil && veil->activeSelf() != any) veil->SetActive(any);
    }
};

// The marquee under the top bars: a dark strip with one line, between the columns the floating
// buttons use. Where the screen beneath shows a control or a text there, it moves up or down the
// middle to the nearest clear place, and leaves the screen while none is.
void BuildMarquee(GameObject* canvas)
{
    GameObject* host = kit::Node("PaoMaDeng", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(host);
    engine::Image* bar = kit::Picture("Bar", host, "UI/panel_inner", {0, 720}, {640, 70}, {1, 1, 1, 1});
    bar->type = engine::Image::Type::Sliced;
    bar->sliceBorder = 30;
    bar->color = {0.2f, 0.05f, 0.04f, 0.72f};
    // A new line slides up into the strip, not below it.
    bar->gameObject()->AddComponent<engine::RectMask>();
    kit::Picture("Icon", bar->gameObject(), "UI/red_packet", {-283, 0}, {56, 56}, kRed)->preserveAspect = true;
    Text* line = kit::Label("Tips", bar->gameObject(), "", {25, 0}, {550, 60}, 34, kGold);
    line->bestFit = true;
    line->minSize = 18;
    host->AddComponentWith<PaoMaDengManager>([&](PaoMaDengManager& p) {
        p.tips = line;
        p.obj = bar->gameObject();
    });
    host->AddComponentWith<StepAside>([&](StepAside& s) {
        s.items = {bar->gameObject()};
        // Down the middle of a canvas as tall as a tall phone's, every 20 units.
        for (float y = 1200; y >= -1200; y -= 20) s.places.push_back({0, y});
    });
}

}  // namespace

// Builds the layer or returns the present one: if a manager with an object exists, the root of its
// tree comes back and nothing is created. The order of steps matters, as later children cover
// earlier ones.
GameObject* BuildRedPacketLayer()
{
    if (auto* existing = tovrel::RedPacketManager::Instance(); existing && existing->gameObject())
        return existing->gameObject()->Root();
    // Over every screen of the main canvas, under the toast.
    GameObject* canvas = kit::Canvas("RedCanvas", 900);
    // Created before the envelope root, so the icons, dim layers and panels are drawn over the
    // marquee.
    BuildMarquee(canvas);
    GameObject* root = kit::Node("RedEnvelope", canvas, {0, 0}, {1080, 1920});
    kit::Stretch(root);
    GameObject* formVeil = nullptr;
    std::vector<GameObject*> panels;
    // The callback has to run before AddComponentWith returns, since formVeil and panels are
    // filled inside it and read right after.
    canvas->AddComponentWith<tovrel::RedPacketManager>([&](tovrel::RedPacketManager& m) {
        m.RedEnvelope = root;
        BuildIcons(root, m);
        // Lies over the icons but under the packet panels that follow, so the icons darken while a
        // panel stays bright.
        m.mask = DimLayer("mask", root, 0.6f);
        BuildWaitOpen(root, m);
        BuildHaveOpen(root, m);
        BuildCashTips(root, m);
        // Made between the packet panels and the forms: it dims an open packet panel or the cash
        // tips behind a form without dimming the form.
        formVeil = DimLayer("formVeil", root, 0.45f);
        BuildFillInfo(root, m);
        BuildSubInfo(root, m);
        BuildCashRecord(root, m);
        // Must come after the three builders that set these fields, or the list would hold
        // pointers not yet filled in.
        panels = {m.fillInfo, m.SubInfo, m.cashRecord};
    });
    formVeil->SetActive(false);
    // The watcher sits on the root and not on the veil, so switching the veil off does not switch
    // off the object that has to bring it back.
    root->AddComponentWith<FormVeil>([&](FormVeil& f) {
        f.veil = formVeil;
        f.panels = panels;
    });
    canvas->AddComponent<RedManager>();  // watches the configuration switches
    return canvas;
}

// Requires both pointers to be valid, as they are used unchecked, and replaces any callbacks set
// before. The callbacks capture nothing and fetch the managers on each call, so the wiring may be
// done before the layer is built.
void WireRewards(HomeController* home, PlayGameController* play)
{
    // The configuration is read when the rewards start, not when this is wired, so Init gets the
    // values current at that moment.
    home->startRewards = [] {
        if (auto* red = RedManager::Instance())
            red->Init(*TovrelGames::Config::ConfigManager<PuzzleConfig>::Instance().GetConfig());
    };
    play->checkRedPacket = [] {
        if (auto* client = tovrel::RedPacketManager::Instance()) client->CheckRedPacket();
    };
}

}  // namespace scene
