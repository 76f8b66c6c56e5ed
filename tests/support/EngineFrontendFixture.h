#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "support/EngineRoot.h"

// A fresh engine per test: packed and generated assets, an empty preference store in a temporary
// folder, the reference screen size, a seeded generator and a set clock. `Root` resets the engine
// alone (EngineRoot) or with the game's services (FixtureRoot).
template <class Root>
class FrontendOn : public Root {
protected:
    // An upright picture (null sprite: a flat colour) over the rectangle `r`, as two triangles.
    static engine::DrawItem Quad(engine::Rect r, std::shared_ptr<const engine::Sprite> sprite,
                                 engine::Color c = engine::Color::White())
    {
        engine::DrawItem it;
        it.sprite = std::move(sprite);
        engine::Vertex bl{{r.x, r.y + r.h}, {0, 1}, c}, br{{r.x + r.w, r.y + r.h}, {1, 1}, c};
        engine::Vertex tr{{r.x + r.w, r.y}, {1, 0}, c}, tl{{r.x, r.y}, {0, 0}, c};
        it.vertices = {bl, br, tr, bl, tr, tl};
        return it;
    }
    // White text of `size` pixels centred in the upright box `box`.
    static engine::DrawItem TextItem(const std::string& text, engine::Rect box, float size = 32)
    {
        engine::DrawItem it;
        it.kind = engine::DrawItem::Kind::Text;
        it.text = text;
        it.box[0] = {box.x, box.y};
        it.box[1] = {box.x + box.w, box.y};
        it.box[2] = {box.x + box.w, box.y + box.h};
        it.box[3] = {box.x, box.y + box.h};
        it.fontSize = size;
        it.color = engine::Color::White();
        it.alignment = engine::TextAnchor::MiddleCenter;
        return it;
    }
    FrontendOn() : Root(12345, "2024-05-01T12:00:00") {}

    void SetUp() override
    {
        Root::SetUp();
        dir_ = this->root_;
        engine::Log::SetEcho(std::getenv("FE_ECHO") != nullptr);
        engine::Resources::SetRoots({MAHJONG_SOURCE_DIR "/assets", MAHJONG_BIN_DIR "/gen"});
        engine::Screen::SetSize(1080, 1920);
    }
    void TearDown() override
    {
        Root::TearDown();
        engine::Screen::SetSize(1080, 1920);
    }
    std::filesystem::path dir_;
};

// The engine's own drawing tests.
using EngineFrontendTest = FrontendOn<EngineRoot>;
