#include "ServerApp.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/socket.h>

#include <fmt/format.h>

#include "RequestLog.h"
#include "routes/ConfigRoutes.h"
#include "routes/HealthRoutes.h"
#include "routes/ReportRoutes.h"

namespace mahjong::server {

namespace fs = std::filesystem;

namespace {

std::string StatusReason(int status) {
    switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return fmt::format("request body is larger than {} bytes", ServerApp::kMaxBodyBytes);
    case 414: return "request address too long";
    default: return fmt::format("status {}", status);
    }
}

std::string LastError() {
    return errno ? std::strerror(errno) : "address unavailable or in use";
}

}  // namespace

ServerApp::ServerApp(const ServerOptions& options, const fs::path& executableDir)
    : options_(options), dbPath_(ResolveDbPath(options)), configPath_(ResolveConfigPath(options, executableDir)) {
    config_ = std::make_unique<ConfigDocument>(ConfigDocument::Load(configPath_));
    db_ = std::make_unique<Database>(dbPath_);
    reports_ = std::make_unique<ReportStore>(*db_);
    context_ = std::unique_ptr<ServerContext>(new ServerContext{*db_, *reports_, *config_, options_.bind, {}, kMaxBodyBytes});
    InstallHandlers();
}

std::string ServerApp::ResolveDbPath(const ServerOptions& options) {
    if (!options.dbPath.empty()) return options.dbPath;
    const std::string path = ServerOptions::DefaultDbPath();
    if (path.empty()) throw std::runtime_error("no data directory is known (HOME is unset); pass --db FILE");
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec)
        throw std::runtime_error(
            fmt::format("cannot create {}: {}", fs::path(path).parent_path().string(), ec.message()));
    return path;
}

fs::path ServerApp::ResolveConfigPath(const ServerOptions& options, const fs::path& exeDir) {
    if (!options.configTemplate.empty()) return options.configTemplate;
    const fs::path beside = exeDir / "data" / "game_config.json";
    std::error_code ec;
    if (fs::exists(beside, ec)) return beside;
    return fs::path(MAHJONG_SERVER_SOURCE_DATA) / "game_config.json";
}

void ServerApp::InstallHandlers() {
    // The library's default also sets SO_REUSEPORT, which lets a second server share a port that is
    // already served and split the requests with it; only the quick-restart option is wanted.
    http_.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http_.set_payload_max_length(kMaxBodyBytes);
    http_.set_logger([](const httplib::Request& req, const httplib::Response& res) { RequestLog::Write(req, res); });
    // Every failure gets a short plain-text reason unless the route already wrote one.
    http_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        res.set_content(StatusReason(res.status) + "\n", "text/plain; charset=utf-8");
    });
    http_.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        RequestLog::Message(fmt::format("error while answering {} {}: {}", req.method, req.path, what));
        res.status = 500;
        res.set_content("internal server error\n", "text/plain; charset=utf-8");
    });

    HealthRoutes::Register(http_, *context_);
    ConfigRoutes::Register(http_, *context_);
    ReportRoutes::Register(http_, *context_);
}

int ServerApp::Bind() {
    int port = options_.port;
    errno = 0;
    if (port == 0) {
        port = http_.bind_to_any_port(options_.bind);
        if (port <= 0)
            throw std::runtime_error(fmt::format("cannot listen on {} (any port): {}", options_.bind, LastError()));
    } else if (!http_.bind_to_port(options_.bind, port)) {
        throw std::runtime_error(fmt::format("cannot listen on {}:{}: {}", options_.bind, port, LastError()));
    }
    context_->port = port;
    return port;
}

bool ServerApp::Serve() {
    return http_.listen_after_bind();
}

void ServerApp::Stop() {
    http_.stop();
}

}  // namespace mahjong::server
