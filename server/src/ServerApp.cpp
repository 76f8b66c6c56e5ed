/*
 * Assembles the server from its parts and controls its life: the constructor loads the documents,
 * opens the database and builds the stores, then InstallHandlers connects the routes to them.
 * Routes reach those objects through the shared context, which holds references, so everything it
 * names must exist before it and outlive the requests. The calls then go in a fixed order: Bind
 * fixes the port and stores it in the context, and Serve runs the loop until Stop. Startup
 * problems surface as exceptions from the constructor or Bind, while a failure inside a request is
 * logged and answered with 500.
 */
#include "ServerApp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <sys/socket.h>

#include <fmt/format.h>

#include "RequestLog.h"
#include "routes/ClockRoutes.h"
#include "routes/ConfigRoutes.h"
#include "routes/HealthRoutes.h"
#include "routes/PlayRoutes.h"
#include "routes/RedConfigRoutes.h"
#include "routes/RedRoutes.h"
#include "routes/ReportRoutes.h"
#include "routes/RobRoutes.h"

namespace mahjong::server {

namespace fs = std::filesystem;

namespace {

std::string StatusReason(int status)
{
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            // Built from the limit itself, so the text follows a change of kMaxBodyBytes; 1024 *
            // 1024 reads as 1048576 bytes.
            return fmt::format("request body is larger than {} bytes", ServerApp::kMaxBodyBytes);
        case 414:
            return "request address too long";
        default:
            return fmt::format("status {}", status);
    }
}

// What every request goes through once its head is read, before its route: every body is read as
// raw bytes, whatever its type says. (Ambiguous framing never gets this far: the server refuses it.)
httplib::Server::HandlerResponse PreRoute(const httplib::Request& req, httplib::Response&)
{
    // The library parses a multipart body itself and fails a route that reads the body raw (500).
    // The request is ours until it is answered (the library's own, not const), so the type is
    // renamed before the body is read; the original stays in X-Original-Content-Type.
    const std::string type = req.get_header_value("Content-Type");
    // A match at position 0 tests the prefix only, so "multipart/form-data; boundary=x" is renamed
    // whatever its parameters are.
    if (type.rfind("multipart/", 0) == 0) {
        auto& headers = const_cast<httplib::Request&>(req).headers;
        // Headers are a multimap: without the erase, emplace would add a second Content-Type
        // beside the first. The old value survives because `type` is a copy.
        headers.erase("Content-Type");
        headers.emplace("Content-Type", "application/octet-stream");
        headers.emplace("X-Original-Content-Type", type);
    }
    // Unhandled lets routing go on to the matching route; Handled would end the request here.
    return httplib::Server::HandlerResponse::Unhandled;
}

// Meaningful only if errno was cleared before the failing call, as Bind does. Zero means the
// failure left no system error, so a general text stands in for it.
std::string LastError()
{
    return errno ? std::strerror(errno) : "address unavailable or in use";
}

}  // namespace

// The order of the steps matters: the cash threshold comes from config_ and the first timestamp
// from clock_, so both are ready before the stores are built. A document that fails to load throws
// before the database is opened.
ServerApp::ServerApp(const ServerOptions& options, const fs::path& executableDir)
    : options_(options), dbPath_(ResolveDbPath(options)), configPath_(ResolveConfigPath(options, executableDir))
{
    config_ = std::make_unique<ConfigDocument>(ConfigDocument::Load(configPath_));
    // The two red-packet documents have no option that replaces them; they go through DataFile
    // even when --config names another game configuration.
    redConfig_ =
        std::make_unique<RedConfigDocument>(RedConfigDocument::Load(DataFile(executableDir, "redpacket-1.1.0.json")));
    redTestConfig_ = std::make_unique<RedConfigDocument>(
        RedConfigDocument::Load(DataFile(executableDir, "redpacket-test-1.1.0.json")));
    clock_ = options_.clockMs ? std::make_unique<ServerClock>(*options_.clockMs) : std::make_unique<ServerClock>();
    db_ = Database::Open(dbPath_);
    db_->Setup([&] {
        reports_ = std::make_unique<ReportStore>(*db_);
        red_ =
            std::make_unique<RedStore>(*db_, RedStore::Limits{.thresholdFen = config_->CashThresholdFen(),
                                                              .withdrawalsPerDevice = options_.withdrawalsPerDevice,
                                                              .withdrawalsPerAccount = options_.withdrawalsPerAccount});
        rob_ = std::make_unique<RobStore>(*db_, clock_->NowMs());
    });
    // The entries follow the declaration order of ServerContext. The empty braces are its port,
    // which stays 0 until Bind stores the real one.
    context_ = std::unique_ptr<ServerContext>(new ServerContext{*db_,
                                                                *reports_,
                                                                *red_,
                                                                *rob_,
                                                                *config_,
                                                                *redConfig_,
                                                                *redTestConfig_,
                                                                *clock_,
                                                                options_.bind,
                                                                {},
                                                                kMaxBodyBytes,
                                                                !options_.certFile.empty()});
    if (!options_.certFile.empty()) http_.UseTls(options_.certFile, options_.keyFile);
    InstallHandlers();
}

std::string ServerApp::ResolveDbPath(const ServerOptions& options)
{
    // A path given by the user is returned as it is, without creating its directories; only the
    // default location is prepared below.
    if (!options.dbPath.empty()) return options.dbPath;  // a file, or a postgresql:// address
    const std::string path = ServerOptions::DefaultDbPath();
    if (path.empty()) throw std::runtime_error("no data directory is known (HOME is unset); pass --db FILE");
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Directories that already exist are no error, so this throws only when the default folder is
    // really unavailable.
    if (ec)
        throw std::runtime_error(
            fmt::format("cannot create {}: {}", fs::path(path).parent_path().string(), ec.message()));
    return path;
}

fs::path ServerApp::ResolveConfigPath(const ServerOptions& options, const fs::path& exeDir)
{
    if (!options.configTemplate.empty()) return options.configTemplate;
    return DataFile(exeDir, "game_config.json");
}

// Takes the first place that has the file: for /opt/bin that is /opt/bin/data, then
// /opt/share/mahjong/server, then the source tree compiled in. The last path is returned
// unchecked, so a file found nowhere shows up as a failure to load it. The error_code overload
// makes a folder that cannot be examined count as not having the file.
fs::path ServerApp::DataFile(const fs::path& exeDir, const std::string& name)
{
    const fs::path beside = exeDir / "data" / name;
    std::error_code ec;
    if (fs::exists(beside, ec)) return beside;
    // Installed: <prefix>/bin/mahjong-server reads <prefix>/share/mahjong/server/.
    const fs::path installed = exeDir.parent_path() / "share" / "mahjong" / "server" / name;
    if (fs::exists(installed, ec)) return installed;
    return fs::path(MAHJONG_SERVER_SOURCE_DATA) / name;
}

void ServerApp::InstallHandlers()
{
    http_.set_payload_max_length(kMaxBodyBytes);
    http_.set_keep_alive_max_count(10000);
    http_.set_keep_alive_timeout(5);
    http_.set_read_timeout(5, 0);
    http_.set_write_timeout(5, 0);
    http_.set_pre_routing_handler(PreRoute);
    http_.set_logger([](const httplib::Request& req, const httplib::Response& res) { RequestLog::Write(req, res); });
    // Every failure gets a short plain-text reason unless the route already wrote one.
    http_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        res.set_content(StatusReason(res.status) + "\n", "text/plain; charset=utf-8");
    });
    http_.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        // This text remains when the thrown object is not a std::exception, which is why the last
        // catch is empty.
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        RequestLog::Message(fmt::format("error while answering {} {}: {}", req.method, req.path, what));
        res.status = 500;
        // The client gets only this general text; the details go to the log. As the body is no
        // longer empty, the error handler above leaves it alone.
        res.set_content("internal server error\n", "text/plain; charset=utf-8");
    });

    HealthRoutes::Register(http_, *context_);
    ConfigRoutes::Register(http_, *context_);
    ReportRoutes::Register(http_, *context_);
    RedConfigRoutes::Register(http_, *context_);
    RedRoutes::Register(http_, *context_);
    RobRoutes::Register(http_, *context_);
    ClockRoutes::Register(http_, *context_);
    if (!options_.webDir.empty()) PlayRoutes::Register(http_, options_.webDir);
}

int ServerApp::Bind()
{
    int port = options_.port;
    // LastError reads errno afterwards; without the reset it could report a leftover from earlier,
    // unrelated work.
    errno = 0;
    if (port == 0) {
        port = http_.BindAnyPort(options_.bind);
        // BindAnyPort returns the port it got, so zero or less means failure.
        if (port <= 0)
            throw std::runtime_error(fmt::format("cannot listen on {} (any port): {}", options_.bind, LastError()));
    } else if (!http_.Bind(options_.bind, port)) {
        throw std::runtime_error(fmt::format("cannot listen on {}:{}: {}", options_.bind, port, LastError()));
    }
    // BaseUrlFor reads this on each call, so it must be set before requests are served; otherwise
    // it would work with port 0.
    context_->port = port;
    return port;
}

bool ServerApp::Serve()
{
    return http_.Serve();
}

void ServerApp::Stop()
{
    http_.Stop();
}

}  // namespace mahjong::server
