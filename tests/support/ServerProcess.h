#pragma once
// Header-only: test programs of any folder can include it without linking anything extra.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mahjong::testing {

// Runs the reference server (mahjong-server) as a child process on a free loopback port, for tests
// that need real HTTP answers. The server writes its port to a file in a private temp folder, so
// several servers can start at once without racing for ports; its stderr goes to a log file there.
//
//   ServerProcess server;
//   ASSERT_TRUE(server.Start(dbPath)) << server.Error();
//   ... requests to server.BaseUrl() ...
//   server.Stop();
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess()
    {
        Stop();
        if (!workDir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(workDir_, ec);
        }
    }

    // The server executable: $MAHJONG_SERVER when set, else <build dir>/server/mahjong-server.
    static std::string ExecutablePath()
    {
        if (const char* explicitPath = std::getenv("MAHJONG_SERVER"); explicitPath && *explicitPath)
            return explicitPath;
#ifdef MAHJONG_BIN_DIR
        std::string binDir = MAHJONG_BIN_DIR;
#else
        std::string binDir;
#endif
        if (const char* env = std::getenv("MAHJONG_BIN_DIR"); binDir.empty() && env) binDir = env;
        return binDir + "/server/mahjong-server";
    }

    // Starts the server as Start does on a new database in its own folder (DbPath()), which goes
    // with the folder when this object does.
    bool StartFresh(const std::vector<std::string>& extraArgs = {},
                    std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        if (!MakeWorkDir()) return false;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code ec;
            std::filesystem::remove(DbPath() + suffix, ec);
        }
        return Start(DbPath(), extraArgs, timeout);
    }
    // The database of StartFresh.
    std::string DbPath() const
    {
        return workDir_ + "/server.db";
    }

    // Starts the server on 127.0.0.1 with its database at `dbPath` and any `extraArgs`, and waits
    // until it answers GET /health (a server given --cert speaks only https, so for it: until it has
    // written its port, which it does once listening). False (see Error()) when it exits or does not
    // answer within `timeout`; the child is then stopped.
    bool Start(const std::string& dbPath, const std::vector<std::string>& extraArgs = {},
               std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        Stop();
        if (!MakeWorkDir()) return false;
        const std::string portFile = workDir_ + "/port";
        std::error_code ec;
        std::filesystem::remove(portFile, ec);

        std::vector<std::string> args = {ExecutablePath(), "--port", "0",           "--bind", "127.0.0.1",
                                         "--db",           dbPath,   "--port-file", portFile};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, LogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = -1;
            error_ = "cannot start " + args[0] + ": " + std::strerror(rc);
            return false;
        }

        bool https = false;
        for (const auto& arg : extraArgs) https = https || arg == "--cert";
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!Running()) {
                error_ = "the server exited with status " + std::to_string(exitStatus_) + ":\n" + Log();
                return false;
            }
            if (port_ == 0) port_ = ReadPort(portFile);
            if (port_ != 0 && (https || HealthOk())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        error_ = "the server did not answer within the time limit:\n" + Log();
        Stop();
        return false;
    }

    // Sends SIGTERM and waits for the exit (SIGKILL after 10 s). Returns the exit status, 128 + the
    // signal number for a killed child, or -1 when nothing was running.
    int Stop()
    {
        if (pid_ <= 0) return exitStatus_;
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Running()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                Wait(0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return exitStatus_;
    }

    // True while the child has not exited (reaps it once it has).
    bool Running()
    {
        return pid_ > 0 && !Wait(WNOHANG);
    }

    // The child's process id, -1 when none is running.
    pid_t Pid() const
    {
        return pid_;
    }

    // The bound port, 0 before Start succeeded.
    int Port() const
    {
        return port_;
    }

    // "http://127.0.0.1:<port>", the address the game and tests reach the server at.
    std::string BaseUrl() const
    {
        return "http://127.0.0.1:" + std::to_string(port_);
    }

    // Why Start failed.
    const std::string& Error() const
    {
        return error_;
    }

    // The file collecting the server's output.
    std::string LogPath() const
    {
        return workDir_ + "/server.log";
    }

    // Everything the server has written so far.
    std::string Log() const
    {
        std::ifstream in(LogPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    bool MakeWorkDir()
    {
        if (!workDir_.empty()) return true;
        std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-server-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error_ = "cannot create a temp folder";
            return false;
        }
        workDir_ = pattern;
        return true;
    }

    // True once the child was reaped; records its status.
    bool Wait(int flags)
    {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, flags);
        if (done == 0) return false;
        if (done == pid_) {
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        pid_ = -1;
        port_ = 0;
        return true;
    }

    static int ReadPort(const std::string& file)
    {
        std::ifstream in(file);
        int port = 0;
        if (in >> port && port > 0 && port < 65536) return port;
        return 0;
    }

    // One plain HTTP/1.0 exchange on loopback, so this header needs no HTTP library.
    bool HealthOk() const
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval limit{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::string reply;
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const std::string request = "GET /health HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
                char buffer[256];
                ssize_t n;
                while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
            }
        }
        close(fd);
        return reply.rfind("HTTP/1.1 200", 0) == 0 || reply.rfind("HTTP/1.0 200", 0) == 0;
    }

    pid_t pid_ = -1;
    int port_ = 0;
    int exitStatus_ = -1;
    std::string workDir_;
    std::string error_;
};

}  // namespace mahjong::testing
