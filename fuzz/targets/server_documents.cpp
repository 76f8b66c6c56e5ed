// The server's stored documents: the game-configuration template when the first byte is even, else
// a red-packet configuration document; an accepted one is rendered for a base address.
#include "ConfigDocument.h"
#include "FuzzTarget.h"
#include "RedConfigDocument.h"

MAHJONG_FUZZ_TARGET(server_documents)
{
    if (size == 0) return;
    auto document = nlohmann::ordered_json::parse(data + 1, data + size, nullptr, false);
    if (document.is_discarded()) return;
    try {
        std::string served;
        if (data[0] % 2 == 0)
            served = mahjong::server::ConfigDocument::FromJson(std::move(document)).Render("http://127.0.0.1:8787");
        else
            served = mahjong::server::RedConfigDocument::FromJson(std::move(document)).Render("http://127.0.0.1:8787");
        FUZZ_CHECK(!nlohmann::json::parse(served, nullptr, false).is_discarded());
    } catch (const std::runtime_error&) {
        // a refused document: the server names the fault and does not start
    }
}
