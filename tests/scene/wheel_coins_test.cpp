#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "progression/CoinsSystem.h"
#include "scene/Scenes.h"
#include "support/FrontendFixture.h"
#include "support/SystemLanguage.h"

using namespace engine;

namespace {

class WheelCoins : public FrontendTest {};

// The coins the wheel pays out show beside it on the home screen, in the system's language, and
// follow every change of the stored coins.
TEST_F(WheelCoins, ShowBesideTheWheelAndFollowEveryChange)
{
    auto english = testsupport::SystemLanguage::English();
    scene::RegisterAll();
    ASSERT_TRUE(SceneSystem::LoadScene("OneSceneOnly"));
    Engine::StepFrames(5);
    GameObject* label = GameObject::Find("MainCanvas/HomeScreen/Wheel/Coins");
    ASSERT_NE(label, nullptr);
    const Text* text = label->GetComponent<Text>();
    Engine::StepFrames(20);
    const int start = CoinsSystem().GetCoins();  // what a fresh install is given
    EXPECT_EQ(text->text, "Coins: " + std::to_string(start));
    CoinsSystem().BuyCoins(50);  // as a spin that lands on 50 coins
    Engine::StepFrames(20);
    EXPECT_EQ(text->text, "Coins: " + std::to_string(start + 50));

    auto chinese = testsupport::SystemLanguage::Chinese();
    CoinsSystem().BuyCoins(20);
    Engine::StepFrames(20);
    EXPECT_EQ(text->text, "金币：" + std::to_string(start + 70));
}

}  // namespace
