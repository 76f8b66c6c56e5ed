#include "engine/web/WebStorage.h"

#include <emscripten.h>

#include "engine/Event.h"
#include "engine/Preferences.h"

namespace engine::web {

namespace {

std::function<void(WebStorage::State)>& FailureHandler()
{
    static std::function<void(WebStorage::State)> handler;
    return handler;
}

// 0 kept, 1 refused, 2 another tab holds the store: what the page script found.
EM_JS(int, MahjongStorageState, (), {
    const s = Module.mahjongStorage;
    return !s ? 1 : s.state == "kept" ? 0 : s.state == "other-tab" ? 2 : 1;
});

EM_JS(void, MahjongStorageFlush, (), {
    if (Module.mahjongStorage) Module.mahjongStorage.flush();
});

}  // namespace

void WebStorage::Start()
{
    Preferences::SetWriteHook([] { MahjongStorageFlush(); });
}

WebStorage::State WebStorage::Current()
{
    return State(MahjongStorageState());
}

void WebStorage::SetFailureHandler(std::function<void(State)> handler)
{
    FailureHandler() = std::move(handler);
}

}  // namespace engine::web

// Called by the page script when a copy to the store failed.
extern "C" EMSCRIPTEN_KEEPALIVE void mahjong_storage_failed()
{
    using engine::web::WebStorage;
    if (auto& handler = engine::web::FailureHandler())
        engine::GuardedCall("WebStorage.failure", [&] { handler(WebStorage::Current()); });
}
