/*
 * Answers the driver's text commands by reading or acting on the running game through its
 * singletons. AddGameCommands puts the handlers into the Driver's table; a handler checks its word
 * count first, then that the objects it needs exist, and throws CommandError before it acts.
 * `board`, `map` and `back` refuse while the main scene is not running, whereas `level` opens it
 * first through OpenMainScene. RunBackAction and OpenMainScene are also callable from outside the
 * driver and report by doing nothing or by a return value instead of throwing.
 */
#include "app/GameCommands.h"

#include "ads/GameConfigManager.h"
#include "app/Driver.h"
#include "core/LevelStart.h"
#include "core/PlayGameController.h"
#include "core/SceneManager.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "progression/LevelButton.h"
#include "progression/MapList.h"
#include "scene/Builders.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {
std::string Board(const DriverArgs& a)
{
    // The command's own name is words[0], so a size of 1 means it came without arguments.
    if (a.words.size() != 1) throw CommandError{"usage: board"};
    SceneManager* game = SceneManager::instance;
    if (!game || !game->PlayGameController) throw CommandError{"no round: the main scene is not running"};
    return game->PlayGameController->BoardJson();
}

// The level map as a player sees it: the frontier, the level the view last came from, the scroll
// offset and every level button on screen, with its face, stars and reference-canvas centre.
std::string Map(const DriverArgs& a)
{
    if (a.words.size() != 1) throw CommandError{"usage: map"};
    TRFramework::MapList* list = TRFramework::MapList::Instance;
    if (!list) throw CommandError{"no level map: the main scene is not running"};
    nlohmann::json answer{{"now", list->NowLevel},
                          {"pre", list->PreLevel},
                          {"levels", list->currMaxLevel},
                          {"visible", engine::InputSystem::IsVisible(list->gameObject())}};
    if (list->map && list->map->content) answer["offset"] = list->map->content->localPosition().y;
    // Read once for the whole reply, so the avatar and the buttons are scaled by the same screen
    // size.
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    // Reference-canvas point (1080 x 1920, origin top-left) of an object, as `tapxy` takes it.
    auto place = [&](engine::GameObject* o) {
        engine::Vec2 screen = engine::Canvas::WorldToScreen(o->position().XY());
        // Scales screen pixels to the reference canvas: on a screen 720 wide, x = 360 gives 360 *
        // 1080 / 720 = 540. A screen without size answers 0 instead of dividing by zero.
        return nlohmann::json{{"x", width > 0 ? screen.x * 1080 / width : 0},
                              {"y", height > 0 ? screen.y * 1920 / height : 0}};
    };
    if (list->avatar && list->avatar->activeInHierarchy()) answer["avatar"] = place(list->avatar);
    nlohmann::json buttons = nlohmann::json::array();
    std::vector<LevelButton*> found;
    list->gameObject()->GetComponentsInChildren<LevelButton>(found, false);
    for (LevelButton* button : found) {
        engine::GameObject* o = button->gameObject();
        if (!engine::InputSystem::IsVisible(o)) continue;
        const std::shared_ptr<const engine::Sprite> face = button->buttonImage ? button->buttonImage->sprite : nullptr;
        // The state is told from the sprite the button shows, not from progress data. A button
        // without an image or sprite counts as "locked", and "current" wins if both sprites are
        // the same.
        const char* state = face && face == button->currentButtonSprite  ? "current"
                            : face && face == button->playedButtonSprite ? "played"
                                                                         : "locked";
        int stars = 0;
        for (engine::GameObject* slot : {button->star1, button->star2, button->star3}) {
            // A star counts only when its slot is active and shows the yellow sprite; a slot that
            // is missing, hidden or shows another sprite adds nothing.
            auto* image = slot && slot->activeInHierarchy() ? slot->GetComponent<engine::Image>() : nullptr;
            if (image && image->sprite && image->sprite == button->yellowStarSprite) ++stars;
        }
        nlohmann::json entry = place(o);
        entry.update({{"path", o->Path()},
                      {"level", button->numLevel},
                      {"faker", button->isFaker},
                      {"state", state},
                      {"stars", stars},
                      {"shine", button->shineAnimation && button->shineAnimation->activeInHierarchy()}});
        buttons.push_back(entry);
    }
    answer["buttons"] = buttons;
    // The replace handler swaps invalid UTF-8 in names or paths for a replacement character; the
    // default one would throw and lose the whole reply.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Back(const DriverArgs& a)
{
    if (a.words.size() != 1) throw CommandError{"usage: back"};
    // Checked here because RunBackAction does nothing without a main scene, and the command would
    // then answer success.
    if (!SceneManager::instance) throw CommandError{"no back action: the main scene is not running"};
    RunBackAction();
    return "{}";
}

// Puts TEXT (the rest of the line, possibly empty) into the input field at PATH, as typing would.
std::string Type(const DriverArgs& a)
{
    if (a.words.size() < 2) throw CommandError{"usage: type PATH [TEXT]"};
    engine::GameObject* o = engine::GameObject::Find(a.words[1]);
    if (!o) throw CommandError{"no object at '" + a.words[1] + "'"};
    auto* field = o->GetComponent<engine::InputField>();
    if (!field) throw CommandError{"'" + a.words[1] + "' is not an input field"};
    if (!field->interactable || !o->activeInHierarchy()) throw CommandError{"'" + a.words[1] + "' takes no input now"};
    // Emptied first so that TEXT replaces the old content instead of being added to it.
    field->SetText("");
    field->Type(a.RestAfter(2));
    // The length is read back from the field, so it tells what the field holds after typing, not
    // what was sent.
    return nlohmann::json{{"typed", o->Path()}, {"length", field->text().size()}}.dump();
}

std::string Level(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: level N"};
    // Parsed before the scene is opened, so a malformed number leaves the game where it was.
    long long n = Driver::ParseInt(a.words[1], "N");
    std::string why;
    if (!OpenMainScene(&why)) throw CommandError{why};
    // The range is the door's to check; a number beyond int is outside it all the same.
    int level = n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : int(n);
    // `why` may still be empty after a refusal; the fallback text then names the level as it was
    // typed.
    if (!LevelStart::StartCampaignLevel(level, &why))
        throw CommandError{why.empty() ? "level " + a.words[1] + " cannot be started" : why};
    return "{\"level\":" + std::to_string(n) + "}";
}
}  // namespace

void RunBackAction()
{
    if (SceneManager::instance) SceneManager::instance->OnButtonBackNativeClick();
}

bool OpenMainScene(std::string* error)
{
    // An existing SceneManager means the scene is already open, so repeated calls neither load it
    // again nor advance a frame.
    if (SceneManager::instance) return true;
    // As after consent on the launcher: the configuration starts and the main scene opens; its
    // first frame sets the game up.
    if (GameConfigManager* config = GameConfigManager::Instance()) config->Init();
    if (!engine::SceneSystem::LoadScene("OneSceneOnly")) {
        if (error) *error = "the main scene is missing";
        return false;
    }
    // One frame must run before returning, since callers such as Level use the game straight away
    // and it is set up in that frame.
    engine::Engine::Step(Driver::kFrameTime);
    return true;
}

void AddGameCommands()
{
    Driver::AddCommand("board", Board);
    Driver::AddCommand("level", Level);
    Driver::AddCommand("map", Map);
    Driver::AddCommand("back", Back);
    Driver::AddCommand("type", Type);
}

}  // namespace app
