/*
 * Loads the launcher, main and gallery scenes, steps frames so they settle, and saves each view as
 * a PNG. A shared helper draws the frame, writes the file and measures how much of the picture is
 * covered, which the tests compare with a minimum share.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/GameConfigManager.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "scene/Scenes.h"
#include "support/FrontendFixture.h"
#include "ui/BubbleManager.h"

using namespace engine;

namespace {

// Whole screens drawn offscreen at phone size, as the driver's `screenshot` does; the pictures go
// to <build>/shots for the docs.
class Screenshots : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        Screen::SetSize(540, 960);
        scene::RegisterAll();
        // Folders left by an earlier run are no error here, so pictures of the same name are
        // simply written again.
        std::filesystem::create_directories(MAHJONG_BIN_DIR "/shots");
    }
    // Writes the current frame and answers the share of pixels that are not the clear colour.
    float Shoot(const std::string& name)
    {
        std::string file = std::string(MAHJONG_BIN_DIR "/shots/") + name + ".png", error;
        EXPECT_TRUE(renderer_.Screenshot(Engine::BuildDrawList(), file, error)) << error;
        SDL_Surface* s = renderer_.surface();
        // With no surface the share is 0, which fails any caller that expects a minimum.
        if (!s) return 0;
        int busy = 0;
        // Samples every fourth pixel both ways: 540 x 960 gives 135 x 240 = 32400 samples. The
        // pitch is in bytes, so it is divided by 4 to step in 32-bit pixels.
        for (int y = 0; y < s->h; y += 4)
            for (int x = 0; x < s->w; x += 4)
                busy += static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] != 0xFF000000u;
        return float(busy) / float((s->h / 4) * (s->w / 4));
    }
    sdl::OffscreenRenderer renderer_;
};

TEST_F(Screenshots, LauncherAndToastDrawWithoutADisplay)
{
    ASSERT_TRUE(SceneSystem::LoadScene("HomeScene"));
    GameConfigManager::Instance()->isInit = true;  // no configuration fetch in pictures
    Engine::StepFrames(30);
    EXPECT_GT(Shoot("launcher"), 0.9f);
    tovrel::BubbleManager::Instance()->ShowTips("请同意隐私政策");
    Engine::StepFrames(20);
    EXPECT_GT(Shoot("launcher-toast"), 0.9f);
}

TEST_F(Screenshots, MainSceneAndGalleryDraw)
{
    ASSERT_TRUE(SceneSystem::LoadScene("OneSceneOnly"));
    Engine::StepFrames(3);
    EXPECT_GT(Shoot("main"), 0.9f);
    ASSERT_TRUE(SceneSystem::LoadScene("Gallery"));
    Engine::StepFrames(3);
    EXPECT_GT(Shoot("gallery"), 0.5f);
    auto* scroll = GameObject::Find("GalleryCanvas/View")->GetComponent<ScrollRect>();
    for (int page = 1; page <= 3; ++page) {
        // Pages 1, 2 and 3 give about 0.67, 0.33 and 0.
        scroll->SetNormalizedPosition({0, 1 - page / 3.0f});
        Engine::StepFrames(2);
        // The share is ignored here; only a failed write fails the test.
        Shoot("gallery-" + std::to_string(page));
    }
}

}  // namespace
