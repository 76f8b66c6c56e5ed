/*
 * Turns a pointer position or an assigned number into a value inside the slider's range, then
 * moves the fill and handle anchors to match. Pointer input goes through SetValue, which leaves
 * clamping, storing and drawing to SetValueWithoutNotify and adds the event when the stored value
 * differs.
 */
#include "engine/Slider.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine {

void Slider::SetValue(float v)
{
    // Compared after clamping and rounding, so with whole numbers a drag from 2.1 to 2.4 fires
    // nothing.
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v)
{
    // A range given the wrong way round still clamps instead of misbehaving.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN fails both comparisons and would pass through the clamp.
    if (std::isnan(v)) v = lo;
    v = std::min(std::max(v, lo), hi);
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    UpdateVisuals();
}

float Slider::normalizedValue() const
{
    float span = maxValue - minValue;
    if (std::fabs(span) < 1e-6f) return 0;
    return Clamp01((value_ - minValue) / span);
}

void Slider::OnPointerDown(const PointerEvent& e)
{
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e)
{
    SetFromPointer(e.position);
}

void Slider::OnEnable()
{
    SetValueWithoutNotify(value_);
}

void Slider::Start()
{
    SetValueWithoutNotify(value_);
}

void Slider::RemapReferences(const CloneMap& map)
{
    fillRect = map.Map(fillRect);
    handleRect = map.Map(handleRect);
}

void Slider::SetFromPointer(Vec2 world)
{
    if (!interactable || !gameObject()) return;
    Rect r = gameObject()->LocalRect();
    if (r.w <= 0) return;
    Vec2 local = gameObject()->WorldToLocal(world);
    // A quarter of the way along a 10 to 20 range gives t = 0.25 and 12.5.
    float t = Clamp01((local.x - r.x) / r.w);
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::UpdateVisuals()
{
    float t = normalizedValue();
    if (fillRect) {
        RectTransform& rt = fillRect->rect();
        rt.anchorMin.x = 0;
        rt.anchorMax.x = t;
    }
    if (handleRect) {
        RectTransform& rt = handleRect->rect();
        rt.anchorMin.x = t;
        rt.anchorMax.x = t;
    }
}

}  // namespace engine
