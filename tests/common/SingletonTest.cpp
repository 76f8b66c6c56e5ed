/*
 * Exercises two component singletons and a plain one. For the component kinds, Instance takes a
 * component already in a scene or else creates an object for it; they differ in how they treat a
 * duplicate and a call after shutdown. The tests tell these paths apart through the recorded log
 * lines and the objects left in the scenes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "common/Singleton.h"
#include "common/SingletonComponent.h"
#include "common/TovrelSingletonComponent.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

class FrameworkService : public TovrelGames::Singleton::SingletonComponent<FrameworkService> {
public:
    // Counts runs of the hook, which a rejected duplicate does not get.
    int awakened = 0;
    void AwakeValidly() override { ++awakened; }
};

class RedService : public tovrel::SingletonComponent<RedService> {};

class Counter : public tovrel::Manager<Counter> {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

// Adds up the root objects of the loaded scenes, so a test can tell whether Instance made a new
// object.
size_t RootCount()
{
    size_t n = 0;
    for (engine::Scene* s : engine::SceneSystem::LoadedScenes()) n += s->roots().size();
    return n;
}

class SingletonTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        sub_ = engine::Log::Subscribe([this](const std::string& line, const std::string&, engine::LogType type) {
            // The type name goes in front, so an assertion can check the level together with the
            // text.
            lines_.push_back(std::string(engine::Log::TypeName(type)) + ": " + line);
        });
    }
    void TearDown() override
    {
        engine::Log::Unsubscribe(sub_);
        EngineFixture::TearDown();
    }
    int sub_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(SingletonTest, FrameworkInstanceCreatesOnceAndSurvivesSceneLoads)
{
    EXPECT_FALSE(FrameworkService::IsInstantiated());
    FrameworkService* a = FrameworkService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(FrameworkService::IsInstantiated());
    EXPECT_EQ(a->gameObject()->name(), "FrameworkService");
    // Living in the DontDestroy scene is what carries the object through scene loads.
    EXPECT_EQ(a->gameObject()->scene(), engine::SceneSystem::DontDestroyScene());
    EXPECT_EQ(a->awakened, 1);
    EXPECT_EQ(FrameworkService::Instance(), a);
    EXPECT_EQ(lines_.front(),
              std::string(engine::Log::TypeName(engine::LogType::Log)) + ": Create singleton object: FrameworkService");
}

TEST_F(SingletonTest, FrameworkInstanceTakesTheSceneComponentAndASecondRemovesItself)
{
    engine::GameObject* holder = engine::GameObject::Create("Services");
    FrameworkService* placed = holder->AddComponent<FrameworkService>();
    // Counted after the component is placed and before Instance, so an object created by Instance
    // would raise it.
    size_t roots = RootCount();
    EXPECT_EQ(FrameworkService::Instance(), placed);
    EXPECT_EQ(RootCount(), roots);  // no new object

    engine::GameObject* other = engine::GameObject::Create("Other");
    FrameworkService* second = other->AddComponent<FrameworkService>();
    // The duplicate still exists at this point but was not initialised; the next Step removes it.
    EXPECT_EQ(second->awakened, 0);
    engine::Engine::Step(1 / 60.f);
    EXPECT_EQ(other->GetComponent<FrameworkService>(), nullptr);
    EXPECT_FALSE(other->IsDestroyed());  // only the component goes
    EXPECT_EQ(FrameworkService::Instance(), placed);
    EXPECT_EQ(placed->awakened, 1);
}

TEST_F(SingletonTest, RedSideInstanceIsNamedAndNotRecreatedAfterShutdown)
{
    RedService* a = RedService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "(singleton) " + TovrelGames::Utils::TypeName::Full(typeid(RedService)));
    EXPECT_EQ(RedService::Instance(), a);

    engine::Engine::Reset();  // shutdown destroys it
    // Cleared after the reset, so the single line expected below belongs to the refused Instance
    // call.
    lines_.clear();
    EXPECT_EQ(RedService::Instance(), nullptr);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("[Singleton] Instance '"), std::string::npos);
    EXPECT_NE(lines_[0].find("' already destroyed on application quit. Won't create again - returning null."),
              std::string::npos);

    // A component created again (a new scene) clears the mark.
    engine::GameObject::Create("Again")->AddComponent<RedService>();
    // Without that new component this call would still return null.
    EXPECT_NE(RedService::Instance(), nullptr);
}

TEST_F(SingletonTest, RedSideTwoSceneComponentsLogTheError)
{
    // Both components are in place before Instance is first called, so its lookup meets two. It
    // logs the error and still answers the first.
    RedService* first = engine::GameObject::Create("A")->AddComponent<RedService>();
    engine::GameObject::Create("B")->AddComponent<RedService>();
    EXPECT_EQ(RedService::Instance(), first);
    bool logged = false;
    // Searches the whole record, as other lines may surround the error.
    for (auto& l : lines_)
        logged |= l.find(
                      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                      "Reopening the scene might fix it.") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(PlainSingleton, OneInstanceWithInit)
{
    Counter& c = Counter::Instance();
    EXPECT_EQ(&c, &Counter::Instance());
    // Calling through the interface checks that the virtual call reaches the override in Counter.
    tovrel::IManager& manager = c;
    manager.Init();
    // One explicit call gives a count of 1, so Instance does not run Init by itself.
    EXPECT_EQ(Counter::Instance().inits, 1);
}

}  // namespace
