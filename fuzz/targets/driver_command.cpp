// Driver command lines, one per input line, on a small screen with a button, a text and an input
// field; the game's own commands are added as the game adds them. Every line answers one JSON
// object. Lines that run frames (step, wait) are only taken when they ask for a second of frames at
// most; `level` is left out, as it opens the whole game with its configuration fetch
// (the end-to-end tests drive it).
#include <nlohmann/json.hpp>

#include "FuzzTarget.h"
#include "app/Driver.h"
#include "app/GameCommands.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Text.h"
#include "engine/WallClock.h"

namespace {

void BuildScreen()
{
    using namespace engine;
    Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::CreateUI("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    GameObject* home = GameObject::CreateUI("Home", canvas, {1080, 1920});
    home->AddComponent<CanvasGroup>();
    GameObject* play = GameObject::CreateUI("Play", home, {300, 120});
    play->AddComponent<Image>();
    play->AddComponent<Button>()->onClick.AddListener("HomeController.OnPlayClick", [] {});
    GameObject* title = GameObject::CreateUI("Title", home, {600, 100});
    title->SetLocalPosition({0, 600, 0});
    title->AddComponent<Text>()->text = "麻将";
    GameObject* field = GameObject::CreateUI("Name", home, {600, 100});
    field->SetLocalPosition({0, -600, 0});
    field->AddComponent<Image>();
    field->AddComponent<InputField>();
}

bool Init()
{
    engine::Log::SetEcho(false);
    engine::Preferences::Open(":memory:");
    app::AddGameCommands();
    BuildScreen();
    return true;
}

bool Skipped(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return false;
    const std::string word = line.substr(first, 5);
    if (word.rfind("level", 0) == 0) return true;
    // At most "step 9" (nine frames) and "wait 1" (a second of frames).
    if (word.rfind("step", 0) == 0) return line.size() > 6;
    if (word.rfind("wait", 0) == 0) return line.size() > 6 || line.find_first_of("23456789") != std::string::npos;
    return false;
}

}  // namespace

MAHJONG_FUZZ_TARGET(driver_command)
{
    static const bool ready = Init();
    (void)ready;
    // Every input starts from empty preferences, as a run on a fresh data folder does.
    engine::Preferences::DeleteAll();
    const std::string text = fuzzing::Text(data, size);
    app::Driver driver;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (Skipped(line)) continue;
        const auto answer = nlohmann::json::parse(driver.Execute(line), nullptr, false);
        FUZZ_CHECK(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean());
    }
    engine::WallClock::UseSystemClock();
}
