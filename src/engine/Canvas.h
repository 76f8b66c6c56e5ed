#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Root of a UI tree. Its rect covers the screen in canvas units; the scaler fits the
// 1080 x 1920 reference resolution to the screen, weighing width against height by `match`.
class Canvas : public Cloneable<Canvas> {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 = width, 1 = height
    int sortingOrder = 0;

    // Canvas units per screen pixel inverse: screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas size in canvas units for the current screen.
    Vec2 CanvasSize() const;
    // Screen pixel (origin top-left) <-> world units.
    static Vec2 ScreenToWorld(Vec2 screen);
    static Vec2 WorldToScreen(Vec2 world);
    // Screen pixels per world unit (the view is 10 world units tall).
    static float PixelsPerUnit();

    void Awake() override;
    void Update() override;  // keeps the rect matched to the screen
    void Refresh();
};

// Scene component name of the scaler, kept separate so that code can adjust the match value.
using CanvasScaler = Canvas;

// The switches of a canvas group, apart so that a copy of a group copies them whole.
struct CanvasGroupSwitches {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Alpha and input switches applied to a whole subtree.
class CanvasGroup : public Cloneable<CanvasGroup>, public CanvasGroupSwitches {
public:
    CanvasGroup();
    CanvasGroup(const CanvasGroup& other);
    CanvasGroup& operator=(const CanvasGroup&) = delete;
    ~CanvasGroup() override;

    // The state the driver's `inspect` shows: alpha and input switches.
    std::string DescribeJson() const override;
    // Whether any enabled group alive ignores the groups above it: only then can something
    // below a group that lets raycasts through be hit.
    static bool AnyIgnoringParents();
};

// Clips drawing and input of its subtree to its own rectangle (scroll-view viewports).
class RectMask : public Cloneable<RectMask> {};

}  // namespace engine
