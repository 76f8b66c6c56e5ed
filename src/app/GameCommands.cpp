#include "app/GameCommands.h"

#include "ads/GameConfigManager.h"
#include "app/Driver.h"
#include "core/LevelStart.h"
#include "core/PlayGameController.h"
#include "core/SceneManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scene/Builders.h"

namespace app {

namespace {
std::string Board(const DriverArgs& a)
{
    if (a.words.size() != 1) throw CommandError{"usage: board"};
    SceneManager* game = SceneManager::instance;
    if (!game || !game->PlayGameController) throw CommandError{"no round: the main scene is not running"};
    return game->PlayGameController->BoardJson();
}

std::string Level(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: level N"};
    long long n = Driver::ParseInt(a.words[1], "N");
    if (n < 1 || n > scene::kMaxLevel)
        throw CommandError{"level must be between 1 and " + std::to_string(scene::kMaxLevel) + ", got " + a.words[1]};
    std::string why;
    if (!OpenMainScene(&why)) throw CommandError{why};
    if (n < INT32_MIN || n > INT32_MAX || !LevelStart::StartCampaignLevel(int(n), &why))
        throw CommandError{why.empty() ? "level " + a.words[1] + " cannot be started" : why};
    return "{\"level\":" + std::to_string(n) + "}";
}
}  // namespace

bool OpenMainScene(std::string* error)
{
    if (SceneManager::instance) return true;
    // As after consent on the launcher: the configuration starts and the main scene opens; its
    // first frame sets the game up.
    if (GameConfigManager* config = GameConfigManager::Instance()) config->Init();
    if (!engine::SceneSystem::LoadScene("OneSceneOnly")) {
        if (error) *error = "the main scene is missing";
        return false;
    }
    engine::Engine::Step(Driver::kFrameTime);
    return true;
}

void AddGameCommands()
{
    Driver::AddCommand("board", Board);
    Driver::AddCommand("level", Level);
}

}  // namespace app
