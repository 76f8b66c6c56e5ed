#pragma once
#include <sys/types.h>
#include <string>

namespace app {

// Starts the reference server as a child process on a free loopback port and stops it again;
// `./dev run` uses it so the game has its servers beside it.
class ServerLauncher {
public:
    ~ServerLauncher();
    // Starts `binary` with its database in `dataDir`; false with `error` when it did not come up.
    bool Start(const std::string& binary, const std::string& dataDir, std::string& error);
    void Stop();
    const std::string& baseUrl() const { return baseUrl_; }

private:
    pid_t pid_ = -1;
    std::string baseUrl_;
    std::string portFile_;
};

}  // namespace app
