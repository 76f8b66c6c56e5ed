// Every route of the reference server that reads what a client sends, on a fresh database: the first
// byte picks the route, three zero-terminated parts give the "deviceudid", "gamePackage" and "Host"
// headers, and the rest is the body as read from the connection. Every answer is a status the server
// means (200, 400) with a body; a 200 of a JSON route is JSON.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "ConfigDocument.h"
#include "Database.h"
#include "FuzzTarget.h"
#include "RedConfigDocument.h"
#include "RedStore.h"
#include "ReportStore.h"
#include "RobStore.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "routes/ClockRoutes.h"
#include "routes/RedRoutes.h"
#include "routes/ReportRoutes.h"
#include "routes/RobRoutes.h"

namespace {

using namespace mahjong::server;

// The server's parts over a database in a folder of this process. The database is started afresh
// every so many inputs, so a long run neither fills the disk nor slows down.
struct Server {
    std::filesystem::path dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<ReportStore> reports;
    std::unique_ptr<RedStore> red;
    std::unique_ptr<RobStore> rob;
    ConfigDocument config = ConfigDocument::Load(MAHJONG_SERVER_DATA "/game_config.json");
    RedConfigDocument redConfig = RedConfigDocument::Load(MAHJONG_SERVER_DATA "/redpacket-1.1.0.json");
    RedConfigDocument redTestConfig = RedConfigDocument::Load(MAHJONG_SERVER_DATA "/redpacket-test-1.1.0.json");
    ServerClock clock{1'798'761'600'000};
    std::unique_ptr<ServerContext> context;
    int uses = 0;

    Server()
    {
        dir = std::filesystem::temp_directory_path() / ("mahjong-fuzz-server-" + std::to_string(::getpid()));
        Open();
    }
    ~Server()
    {
        Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void Open()
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = Database::Open((dir / "server.db").string());
        reports = std::make_unique<ReportStore>(*db);
        red = std::make_unique<RedStore>(*db);
        rob = std::make_unique<RobStore>(*db, clock.NowMs());
        context = std::unique_ptr<ServerContext>(
            new ServerContext{*db, *reports, *red, *rob, config, redConfig, redTestConfig, clock, "127.0.0.1"});
        context->port = 8787;
        context->maxBodyBytes = 1024 * 1024;
    }
    void Close()
    {
        context.reset();
        rob.reset();
        red.reset();
        reports.reset();
        db.reset();
    }
    ServerContext& Next()
    {
        if (++uses % 20000 == 0) {
            Close();
            Open();
        }
        return *context;
    }
};

const char* const kRedRoutes[] = {"/login", "/look/ad/v2", "/cash/v2", "/cash/trigger/v2", "/cash/record/v2"};
const char* const kRobRoutes[] = {"/rob", "/rob/trigger", "/rob/add", "/rob/change", "/rob/record", "/rob/result"};

}  // namespace

MAHJONG_FUZZ_TARGET(server_routes)
{
    static Server server;
    const std::string input = fuzzing::Text(data, size);
    if (input.empty()) return;
    std::string headers[3];
    size_t at = 1;
    for (auto& header : headers) {
        const size_t end = input.find('\0', at);
        if (end == std::string::npos) return;
        header = input.substr(at, end - at);
        at = end + 1;
    }
    const std::string body = input.substr(at);
    httplib::Request req;
    req.remote_addr = "127.0.0.1";
    req.set_header("deviceudid", headers[0]);
    req.set_header("gamePackage", headers[1]);
    req.set_header("Host", headers[2]);
    httplib::Response res;
    ServerContext& context = server.Next();

    // 0-4 the red-packet routes, 5-6 the reports, 7 the test clock, 8-9 the documents, 10-15 rob.
    const int route = data[0] % 16;
    bool json = true;
    if (route >= 10) {
        FUZZ_CHECK(RobRoutes::Handle(context, kRobRoutes[route - 10], req, body, res));
    } else if (route < 5) {
        FUZZ_CHECK(RedRoutes::Handle(context, kRedRoutes[route], req, body, res));
    } else if (route == 5 || route == 6) {
        ReportRoutes::Handle(context, route == 5 ? ReportStore::Kind::Event : ReportStore::Kind::Error, req, body, res);
        json = false;
    } else if (route == 7) {
        ClockRoutes::HandlePost(context, body, res);
        server.clock.Set(1'798'761'600'000);
    } else if (route == 8) {
        res.set_content(context.config.Render(context.BaseUrlFor(req)), "application/json");
    } else {
        res.set_content(context.redConfig.Render(context.BaseUrlFor(req)), "application/json");
    }
    FUZZ_CHECK(res.status == 200 || res.status == 400 || res.status == -1);
    FUZZ_CHECK(!res.body.empty());
    if (json && res.status != 400) FUZZ_CHECK(!nlohmann::json::parse(res.body, nullptr, false).is_discarded());
}
