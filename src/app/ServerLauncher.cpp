/*
 * Runs a server binary as a child process and learns its address through a file. Start forks, then
 * polls until the child has written its port, has exited, or 5 s have passed; Stop ends and reaps
 * the child, and the destructor calls it. `pid_` is above 0 only while there is a child to reap.
 */
#include "app/ServerLauncher.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace app {

ServerLauncher::~ServerLauncher()
{
    Stop();
}

bool ServerLauncher::Start(const std::string& binary, const std::string& dataDir, std::string& error)
{
    namespace fs = std::filesystem;
    if (!fs::exists(binary)) {
        error = "server binary not found: " + binary;
        return false;
    }
    portFile_ = (fs::path(dataDir) / "server.port").string();
    std::string db = (fs::path(dataDir) / "server.db").string();
    // A port file left by an earlier run would be read at once as this child's port.
    fs::remove(portFile_);
    pid_ = fork();
    if (pid_ < 0) {
        error = "fork failed";
        return false;
    }
    if (pid_ == 0) {
        execl(binary.c_str(), binary.c_str(), "--port", "0", "--bind", "127.0.0.1", "--db", db.c_str(), "--port-file",
              portFile_.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(portFile_);
        int port = 0;
        if (in >> port && port > 0) {
            baseUrl_ = "http://127.0.0.1:" + std::to_string(port);
            return true;
        }
        int status = 0;
        // WNOHANG returns 0 while the child runs. Its pid here means it ended and is now reaped,
        // so `pid_` must be dropped before Stop could signal it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error = "server exited during start-up";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error = "server did not report its port within 5 s";
    Stop();
    return false;
}

void ServerLauncher::Stop()
{
    // Also guards kill(), for which 0 and -1 address whole groups of processes.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waits up to 40 * 50 ms = 2 s for an orderly end before SIGKILL.
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace app
