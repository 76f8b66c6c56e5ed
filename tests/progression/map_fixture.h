/*
 * Builds a small map by hand, so that a test can choose how many buttons each design has. BuildMap
 * makes the scene and calls Init, Create then fills the list, and ScrollTo moves the content and
 * runs the frame in which the list reacts. The remaining helpers read back what is shown. The
 * order BuildMap, Create, ScrollTo matters, because each step uses objects the one before it made.
 */
#pragma once
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "progression/LevelAvatar.h"
#include "progression/LevelButton.h"
#include "progression/MapList.h"
#include "scene/CampaignBuilders.h"

// A map made in the test: a full-screen scroll view over designs with the button counts a case
// needs, the last design with its "Mask", and an avatar prefab.
class MapFixture : public EngineFixture {
protected:
    // Needs at least one design, since the decoration is put in mapSpriteList[0]. Init runs last,
    // once the fields it works with are filled.
    void BuildMap(const std::vector<int>& buttonsPerDesign)
    {
        using engine::GameObject;
        GameObject* canvas = GameObject::CreateUI("Canvas", nullptr, {1080, 1920});
        canvas->AddComponent<engine::Canvas>();
        GameObject* panel = GameObject::CreateUI("MapPanel", canvas, {1080, 1920});
        view = GameObject::CreateUI("MapScrollRect", panel, {1080, 1920});
        content = GameObject::CreateUI("Content", view, {1080, 1920});
        AtFoot(content);
        scroll = view->AddComponentWith<engine::ScrollRect>([&](engine::ScrollRect& s) { s.content = content; });
        std::vector<GameObject*> designs;
        for (size_t i = 0; i < buttonsPerDesign.size(); ++i) {
            GameObject* design = GameObject::CreateUI("Design" + std::to_string(i), content, {1080, 1920});
            AtFoot(design);
            int count = buttonsPerDesign[i];
            // Buttons zigzag upwards from -900 in steps of 1800 / count. With 20 buttons the first
            // is at (-200, -900), the second at (200, -810) and the last at y 810. A count of 0
            // skips the loop, so nothing is divided by it.
            for (int b = 0; b < count; ++b)
                scene::BuildLevelButton(design, {b % 2 ? 200.0f : -200.0f, -900.0f + 1800.0f * b / count});
            if (i + 1 == buttonsPerDesign.size()) {
                GameObject* mask = GameObject::CreateUI("Mask", design, {1080, 1920});
                mask->AddComponent<engine::Image>()->SetEnabled(false);
            }
            designs.push_back(design);
        }
        GameObject* prefab = GameObject::CreateUI("AvatarPrefab", panel, {150, 150});
        prefab->AddComponent<LevelAvatar>();
        prefab->SetActive(false);
        decoration = GameObject::CreateUI("Decoration", content, {100, 100});
        AtFoot(decoration);
        mapList = panel->AddComponentWith<TRFramework::MapList>([&](TRFramework::MapList& m) {
            m.mapPrefabList = designs;
            m.avatarPrefab = prefab;
            m.mapSpriteList.assign(designs.size(), nullptr);
            m.mapSpriteList[0] = decoration;
            m.map = scroll;
        });
        mapList->Init();
    }

    // Builds the list; one frame lets the scroll view note where the content starts.
    void Create(int maxLevel)
    {
        mapList->CreatList(maxLevel);
        Frames(1);
    }

    // Moves the content as a drag would and lets the scroll view report it.
    void ScrollTo(float y)
    {
        SetContentY(y);
        Frames(1);
    }

    static void AtFoot(engine::GameObject* obj)
    {
        // With anchors and pivot at the bottom centre, y counts from the parent's foot, so entry k
        // belongs at y = k * 1920.
        auto& r = obj->rect();
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0};
    }

    TRFramework::MapListItemManager& manager() { return mapList->mapListItemManager; }
    float ContentY() const { return content->localPosition().y; }
    void SetContentY(float y) { content->SetLocalPosition({0, y, 0}); }
    // The fixed step makes times countable: 30 frames are half a second.
    static void Frames(int n) { engine::Engine::StepFrames(n, 1.0f / 60.0f); }

    // The button showing `level` in the content, or nullptr.
    LevelButton* ButtonOf(int level) const
    {
        // Design objects are reused for other entries, so the button found stands for this level
        // only until the window moves on.
        std::vector<LevelButton*> buttons;
        content->GetComponentsInChildren<LevelButton>(buttons);
        for (auto* b : buttons)
            if (b->numLevel == level) return b;
        return nullptr;
    }

    engine::GameObject* view = nullptr;
    engine::GameObject* content = nullptr;
    engine::GameObject* decoration = nullptr;
    engine::ScrollRect* scroll = nullptr;
    TRFramework::MapList* mapList = nullptr;
};
