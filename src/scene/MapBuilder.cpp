#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "progression/LevelAvatar.h"
#include "progression/MapList.h"
#include "scene/CampaignBuilders.h"
#include "scene/SceneKit.h"
#include "ui/BackgroundMusic.h"

namespace scene {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kDesigns = 3;
constexpr Vec2 kChunkSize{1080, 1920};
// The meadow under the chunks, seen only when the map is pulled past its ends.
constexpr engine::Color kGround{0.55f, 0.74f, 0.38f, 1};

using Places = std::vector<Vec2>;

// Ten places of a chunk when the path file is missing: a gentle zig-zag from bottom to top.
Places FallbackPlaces()
{
    Places places;
    for (int i = 0; i < 10; ++i) places.push_back({i % 2 == 0 ? 380.0f : 700.0f, 1830.0f - i * 185.0f});
    return places;
}

// The button places of every design from "Map/path.json", in chunk pixels from the top-left,
// bottom first. A missing or unreadable file keeps the map playable on the fallback path.
std::array<Places, kDesigns> LoadPlaces()
{
    std::array<Places, kDesigns> out;
    for (auto& places : out) places = FallbackPlaces();
    auto text = engine::Resources::LoadText("Map/path");
    if (!text) {
        engine::Log::Warning("Map: no Map/path; the buttons follow the fallback path");
        return out;
    }
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("chunks") || !doc["chunks"].is_array()) {
        engine::Log::Warning("Map: Map/path is not a path document; the buttons follow the fallback path");
        return out;
    }
    const auto& chunks = doc["chunks"];
    for (int i = 0; i < kDesigns && i < static_cast<int>(chunks.size()); ++i) {
        const auto& placesJson =
            chunks[i].is_object() ? chunks[i].value("places", nlohmann::json::array()) : nlohmann::json::array();
        Places places;
        for (const auto& p : placesJson) {
            if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() || !p["y"].is_number())
                continue;
            places.push_back({p["x"].get<float>(), p["y"].get<float>()});
        }
        if (!places.empty()) out[i] = places;
    }
    return out;
}

// Bottom-centre anchoring: entry k of the list sits k chunk heights above the content's foot.
void AnchorAtFoot(GameObject* obj)
{
    auto& r = obj->rect();
    r.anchorMin = {0.5f, 0};
    r.anchorMax = {0.5f, 0};
    r.pivot = {0.5f, 0};
    obj->SetLocalPosition({0, 0, 0});
}

// One chunk design with its buttons along the path; the last design carries the map's end fog.
GameObject* BuildDesign(GameObject* content, int index, const Places& places)
{
    engine::Image* picture = kit::Picture("LevelMap" + std::to_string(index), content,
                                          "Map/chunk_" + std::to_string(index), {0, 0}, kChunkSize, kGround);
    // The chunk catches the drags that scroll the map.
    picture->raycastTarget = true;
    GameObject* design = picture->gameObject();
    AnchorAtFoot(design);
    for (Vec2 place : places) BuildLevelButton(design, {place.x - kChunkSize.x / 2, kChunkSize.y / 2 - place.y});
    if (index == kDesigns - 1) {
        // Hides the levels past the end of the built map; only the last entry shows it.
        engine::Image* mask = kit::Picture("Mask", design, "UI/white", {0, 0}, kChunkSize, {1, 1, 1, 1});
        mask->color = {0.93f, 0.96f, 1.0f, 0.82f};
        mask->SetEnabled(false);
    }
    return design;
}

// The marker of the current level: the chosen portrait in a glowing ring.
GameObject* BuildAvatarPrefab(GameObject* parent)
{
    GameObject* root = kit::Node("AvatarPrefab", parent, {0, 0}, {150, 150});
    engine::Image* glow = kit::Picture("Glow", root, "UI/glow", {0, 0}, {190, 190});
    glow->color = {1, 1, 0.85f, 0.9f};
    engine::Image* portrait = kit::Picture("Portrait", root, "UI/avatar_0", {0, 0}, {130, 130}, {1, 0.8f, 0.85f, 1});
    root->AddComponentWith<LevelAvatar>([&](LevelAvatar& a) {
        a.portrait = portrait;
        a.portraits[0] = kit::SpriteOrNull("UI/avatar_0");
        a.portraits[1] = kit::SpriteOrNull("UI/avatar_1");
    });
    root->SetActive(false);
    return root;
}

// A soft cloud of overlapping glows.
GameObject* BuildCloud(GameObject* parent, const std::string& name, Vec2 pos, float width)
{
    GameObject* cloud = kit::Node(name, parent, pos, {width, width * 0.45f});
    const std::array<std::array<float, 3>, 4> puffs = {
        {{-0.3f, -0.05f, 0.5f}, {0.0f, 0.05f, 0.62f}, {0.28f, -0.04f, 0.52f}, {0.05f, -0.1f, 0.45f}}};
    for (size_t i = 0; i < puffs.size(); ++i) {
        float size = width * puffs[i][2];
        engine::Image* puff = kit::Picture("Puff" + std::to_string(i), cloud, "UI/glow",
                                           {width * puffs[i][0], width * puffs[i][1]}, {size, size * 0.8f});
        puff->color = {1, 1, 1, 0.95f};
    }
    return cloud;
}

}  // namespace

TRFramework::MapList* BuildMap(GameObject* parent)
{
    GameObject* panel = kit::Node("MapPanel", parent, {0, 0}, kChunkSize);
    kit::Stretch(panel);

    GameObject* view = kit::Node("MapScrollRect", panel, {0, 0}, kChunkSize);
    kit::Stretch(view);
    view->AddComponentWith<engine::Image>([](engine::Image& img) { img.color = kGround; });
    view->AddComponent<engine::RectMask>();
    GameObject* content = kit::Node("Content", view, {0, 0}, kChunkSize);
    AnchorAtFoot(content);
    auto* scroll = view->AddComponentWith<engine::ScrollRect>([&](engine::ScrollRect& s) {
        s.content = content;
        s.horizontal = false;
        s.vertical = true;
    });

    std::array<Places, kDesigns> places = LoadPlaces();
    std::vector<GameObject*> designs;
    for (int i = 0; i < kDesigns; ++i) designs.push_back(BuildDesign(content, i, places[i]));

    GameObject* avatarPrefab = BuildAvatarPrefab(panel);

    GameObject* clouds = kit::Node("Clouds", panel, {0, 0}, kChunkSize);
    kit::Stretch(clouds);
    std::vector<GameObject*> cloudList = {
        BuildCloud(clouds, "Cloud0", {-420, 880}, 420), BuildCloud(clouds, "Cloud1", {400, 840}, 360),
        BuildCloud(clouds, "Cloud2", {-460, -900}, 380), BuildCloud(clouds, "Cloud3", {430, -870}, 440)};

    auto* mapList = panel->AddComponentWith<TRFramework::MapList>([&](TRFramework::MapList& m) {
        m.mapPrefabList = designs;
        m.avatarPrefab = avatarPrefab;
        m.mapSpriteList.assign(kDesigns, nullptr);
        m.map = scroll;
        m.Clouds = cloudList;
    });
    // The music lives below the map; the map's track brings the clouds along.
    BackgroundMusic::showClouds = [](bool shown) {
        if (TRFramework::MapList::Instance) TRFramework::MapList::Instance->ShowOrHide(shown);
    };
    return mapList;
}

}  // namespace scene
