/*
 * Fits the canvas root to the screen and converts between screen pixels and world units, with the
 * world origin at the screen centre and y pointing up. Refresh runs on Awake and on each Update,
 * so a resized screen is followed by the next frame. Canvas groups enter themselves in one shared
 * list while they live, which AnyIgnoringParents scans.
 */
#include "engine/Canvas.h"

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/StateJson.h"

namespace engine {

float Canvas::ScaleFactor() const
{
    float w = float(Screen::width()), h = float(Screen::height());
    if (w <= 0 || h <= 0) return 1;
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    // Mixing logarithms makes doubling and halving cancel out: at match 0.5 a 2160 x 960 screen
    // gives 1 and -1, so the factor is 2^0 = 1, where a plain average of 2 and 0.5 would give
    // 1.25.
    return std::exp2(Lerp(logW, logH, matchWidthOrHeight));
}

Vec2 Canvas::CanvasSize() const
{
    float s = ScaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

float Canvas::PixelsPerUnit()
{
    return float(Screen::height()) / 10.0f;
}

Vec2 Canvas::ScreenToWorld(Vec2 screen)
{
    float ppu = PixelsPerUnit();
    // On a 1080 x 1920 screen one unit is 192 pixels, so pixel (540, 0) becomes (0, 5), the middle
    // of the top edge.
    return {(screen.x - Screen::width() * 0.5f) / ppu, (Screen::height() * 0.5f - screen.y) / ppu};
}

Vec2 Canvas::WorldToScreen(Vec2 world)
{
    float ppu = PixelsPerUnit();
    return {world.x * ppu + Screen::width() * 0.5f, Screen::height() * 0.5f - world.y * ppu};
}

void Canvas::Awake()
{
    Refresh();
}
void Canvas::Update()
{
    Refresh();
}

void Canvas::Refresh()
{
    GameObject* obj = gameObject();
    if (!obj) return;
    Vec2 size = CanvasSize();
    auto& r = obj->rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.sizeDelta = size;
    // The view is 10 world units tall: one canvas unit is 10 / height world units.
    float s = size.y > 0 ? 10.0f / size.y : 1.0f;
    obj->SetLocalScale({s, s, 1});
    obj->SetLocalPosition({0, 0, 0});
}

namespace {
// Every canvas group alive (components live on the main thread). Never freed: scenes held by
// static objects let go of their groups after the function statics are gone.
std::vector<const CanvasGroup*>& Groups()
{
    static auto* groups = new std::vector<const CanvasGroup*>;
    return *groups;
}
}  // namespace

CanvasGroup::CanvasGroup()
{
    Groups().push_back(this);
}

CanvasGroup::CanvasGroup(const CanvasGroup& other) : Cloneable<CanvasGroup>(other), CanvasGroupSwitches(other)
{
    // A copy is a group of its own and must be listed too, since the destructor takes out only its
    // own pointer.
    Groups().push_back(this);
}

CanvasGroup::~CanvasGroup()
{
    std::erase(Groups(), this);
}

bool CanvasGroup::AnyIgnoringParents()
{
    for (const CanvasGroup* g : Groups())
        if (g->ignoreParentGroups && g->enabled()) return true;
    return false;
}

std::string CanvasGroup::DescribeJson() const
{
    return StateText({{"alpha", alpha}, {"interactable", interactable}, {"blocksRaycasts", blocksRaycasts}});
}

}  // namespace engine
