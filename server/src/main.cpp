// mahjong-server: the reference server for the game's configuration and report requests.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "RequestLog.h"
#include "ServerApp.h"
#include "ServerOptions.h"

namespace {

namespace fs = std::filesystem;
using mahjong::server::RequestLog;

fs::path ExecutableDir(const char* argv0)
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

// Written under a temporary name and renamed, so a reader never sees a half-written number.
bool WritePortFile(const std::string& path, int port, std::string& error)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
        if (!out) {
            error = fmt::format("cannot write {}", temporary);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        error = fmt::format("cannot rename {} to {}: {}", temporary, path, ec.message());
        return false;
    }
    return true;
}

// Every open connection takes a descriptor; the usual soft limit of 1024 is far below what one
// event loop holds. Only this process's own soft limit is raised, up to its hard limit.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv)
{
    mahjong::server::ServerOptions options;
    std::string error;
    if (!mahjong::server::ServerOptions::Parse({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "mahjong-server: %s\n%s", error.c_str(), mahjong::server::ServerOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(mahjong::server::ServerOptions::Usage().c_str(), stdout);
        return 0;
    }

    // SIGINT and SIGTERM are taken by one waiting thread, never by a handler interrupting a worker;
    // the mask is set before any thread starts so every worker inherits it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    RaiseDescriptorLimit();

    try {
        mahjong::server::ServerApp app(options, ExecutableDir(argv[0]));
        const int port = app.Bind();
        RequestLog::Message(fmt::format("mahjong-server listening on {}:{}{} (db {}, config {})", options.bind, port,
                                        options.certFile.empty() ? "" : " over https", app.DbDescription(),
                                        app.ConfigPath().string()));
        if (!options.portFile.empty() && !WritePortFile(options.portFile, port, error)) {
            std::fprintf(stderr, "mahjong-server: %s\n", error.c_str());
            return 1;
        }

        std::atomic<bool> finished{false};
        std::thread signalWaiter([&app, &stopSignals, &finished] {
            int received = 0;
            sigwait(&stopSignals, &received);
            if (finished) return;
            RequestLog::Message(fmt::format("signal {} received, stopping", received));
            // A signal that arrives before the loop runs must still end it.
            while (!app.IsRunning() && !finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app.Stop();
        });
        const bool served = app.Serve();
        finished = true;
        // Wake the waiter when the loop ended on its own; after a real signal this one stays pending.
        kill(getpid(), SIGTERM);
        signalWaiter.join();
        RequestLog::Message("mahjong-server stopped");
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mahjong-server: %s\n", e.what());
        return 1;
    }
}
