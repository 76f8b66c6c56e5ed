// The browser build's entry: the game booted as on the desktop, in the page's canvas, with the
// headless driver's commands offered to the page script (window.mahjong.drive).
#include <emscripten.h>

#include <iostream>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/GameCommands.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebStorage.h"
#include "ui/BubbleManager.h"

namespace {

using engine::web::WebStorage;

// What the player is told when progress cannot be kept; shown once the toast exists.
std::string StorageNotice(WebStorage::State state)
{
    switch (state) {
        case WebStorage::State::Kept:
            return "";
        case WebStorage::State::OtherTab:
            return "游戏已在另一个标签页打开，本页的进度不会保存";
        case WebStorage::State::Refused:
            break;
    }
    return "浏览器不允许保存数据，本次进度不会保存";
}

std::string& PendingNotice()
{
    static std::string notice;
    return notice;
}

// Shows the pending notice as soon as the game's toast exists (the main scene's), then stops.
void ShowNoticeWhenReady(void*)
{
    if (PendingNotice().empty()) return;
    if (tovrel::BubbleManager* toast = tovrel::BubbleManager::Instance()) {
        toast->ShowTips(PendingNotice());
        PendingNotice().clear();
        engine::Engine::Wake();  // shown between frames: the page's loop may be asleep
        return;
    }
    emscripten_async_call(ShowNoticeWhenReady, nullptr, 500);
}

void Notify(WebStorage::State state)
{
    std::string notice = StorageNotice(state);
    if (notice.empty()) return;
    engine::Log::Warning("Progress is not kept: " + notice);
    bool idle = PendingNotice().empty();
    PendingNotice() = notice;
    if (idle) ShowNoticeWhenReady(nullptr);
}

app::Driver& TheDriver()
{
    static app::Driver* driver = new app::Driver;
    return *driver;
}

}  // namespace

int main(int argc, char** argv)
{
    app::Options o;
    std::string error;
    if (!app::Options::Parse(argc, argv, o, error)) {
        std::cerr << "mahjong: " << error << "\n";
        return 2;
    }
    // The page script mounts the browser's store here before the game starts.
    o.dataDir = "/data";
    if (!app::Boot(o, error)) {
        std::cerr << "mahjong: " << error << "\n";
        return 1;
    }
    WebStorage::Start();
    WebStorage::SetFailureHandler(Notify);
    engine::web::WebPage::SetBackAction(app::RunBackAction);
    engine::web::WebPageOptions page;
    page.onFirstFrame = [] {
        EM_ASM(if (Module.mahjongFirstFrame) Module.mahjongFirstFrame(););
        Notify(WebStorage::Current());
    };
    if (!engine::web::WebPage::Start(page)) return 1;
    return 0;
}

// One driver command line in, its JSON answer out (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* mahjong_drive(const char* line)
{
    static std::string answer;
    engine::web::WebPage::WithoutDrawing([&] { answer = TheDriver().Execute(line ? line : ""); });
    return answer.c_str();
}
