#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <httplib.h>

#include "ConfigDocument.h"
#include "Database.h"
#include "HttpServer.h"
#include "RedConfigDocument.h"
#include "RedStore.h"
#include "ReportStore.h"
#include "RobStore.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "ServerOptions.h"

namespace mahjong::server {

// The whole server: opens the database, loads the documents, registers every route module on one
// HTTP server, binds, and serves until stopped.
class ServerApp {
public:
    // Request bodies above this get 413.
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;

    // Opens the stores and loads the documents; throws std::runtime_error with a clear message.
    // `executableDir` is where the data/ folder is looked for when no template is named.
    ServerApp(const ServerOptions& options, const std::filesystem::path& executableDir);

    // Binds the listening socket and returns the port; throws std::runtime_error on failure.
    int Bind();

    // Serves until Stop(); returns false when the listening loop failed.
    bool Serve();

    // Ends Serve(); safe from any thread. Has no effect before Serve() has started running.
    void Stop();

    // True while Serve() is running its listening loop.
    bool IsRunning() const { return http_.IsRunning(); }

    // The database in use, as it may be logged (no password).
    std::string DbDescription() const { return Database::Describe(dbPath_); }

    // The configuration template in use.
    const std::filesystem::path& ConfigPath() const { return configPath_; }

private:
    static std::string ResolveDbPath(const ServerOptions& options);
    static std::filesystem::path ResolveConfigPath(const ServerOptions& options, const std::filesystem::path& exeDir);
    static std::filesystem::path DataFile(const std::filesystem::path& exeDir, const std::string& name);
    void InstallHandlers();

    ServerOptions options_;
    std::string dbPath_;
    std::filesystem::path configPath_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<ReportStore> reports_;
    std::unique_ptr<RedStore> red_;
    std::unique_ptr<RobStore> rob_;
    std::unique_ptr<ConfigDocument> config_;
    std::unique_ptr<RedConfigDocument> redConfig_;
    std::unique_ptr<RedConfigDocument> redTestConfig_;
    std::unique_ptr<ServerClock> clock_;
    std::unique_ptr<ServerContext> context_;
    HttpServer http_;
};

}  // namespace mahjong::server
