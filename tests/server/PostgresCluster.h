#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PostgresDatabase.h"

namespace mahjong::testing {

// A PostgreSQL server of the test's own: Debian's initdb into a fresh folder, started with pg_ctl on a
// free loopback port (and a socket in that folder), stopped and removed with this object. PostgreSQL
// refuses to run as root, so a test run as root (as CI is) runs the cluster as "nobody". Durability
// is switched off: a test cluster never outlives its tests.
//
//   PostgresCluster& cluster = PostgresCluster::Shared();   // one per test program, on first use
//   const std::string url = cluster.NewDatabase("redroutes");  // postgresql://mahjong@127.0.0.1:PORT/...
class PostgresCluster {
public:
    static constexpr const char* kUser = "mahjong";

    PostgresCluster() = default;
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;
    ~PostgresCluster() { Stop(); }

    // The cluster of this test program, started on first use; Error() says why when it is not running.
    static PostgresCluster& Shared()
    {
        static PostgresCluster cluster;
        if (!cluster.Running() && cluster.error_.empty()) cluster.Start();
        return cluster;
    }

    // Where Debian keeps the server's programs (initdb, pg_ctl), or "" when PostgreSQL is missing.
    static std::string BinDir()
    {
        std::error_code ec;
        for (const char* version : {"17", "16", "15", "14", "13"}) {
            const std::string dir = std::string("/usr/lib/postgresql/") + version + "/bin";
            if (std::filesystem::exists(dir + "/initdb", ec)) return dir;
        }
        return "";
    }

    bool Start()
    {
        Stop();
        const std::string bin = BinDir();
        if (bin.empty()) return Fail("PostgreSQL's initdb is not installed (Debian package postgresql)");
        std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-pg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return Fail("cannot create a temp folder");
        dir_ = pattern;
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody) return Fail("running as root and there is no user 'nobody' to run PostgreSQL as");
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
            if (chown(dir_.c_str(), uid_, gid_) != 0) return Fail("cannot hand the cluster folder to 'nobody'");
        }
        if (Run({bin + "/initdb", "-D", Data(), "-U", kUser, "-A", "trust", "--no-sync", "-E", "UTF8", "--locale=C"}) !=
            0)
            return Fail("initdb failed:\n" + ReadFile(dir_ + "/tool.log"));
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = FreePort();
            const std::string options = "-p " + std::to_string(port_) + " -c listen_addresses=127.0.0.1 -k " + dir_ +
                                        " -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
                                        " -c max_connections=300 -c shared_buffers=64MB";
            if (Run({bin + "/pg_ctl", "-D", Data(), "-l", dir_ + "/server.log", "-w", "-t", "30", "-o", options,
                     "start"}) == 0) {
                running_ = true;
                return true;
            }
        }
        return Fail("pg_ctl start failed:\n" + ReadFile(dir_ + "/server.log"));
    }

    void Stop()
    {
        if (running_) Run({BinDir() + "/pg_ctl", "-D", Data(), "-m", "immediate", "-w", "stop"});
        running_ = false;
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
            dir_.clear();
        }
    }

    bool Running() const { return running_; }
    // The server's main process (the parent of every connection's process), 0 when not running.
    pid_t ServerPid() const
    {
        if (!running_) return 0;
        std::ifstream file(Data() + "/postmaster.pid");
        pid_t pid = 0;
        file >> pid;
        return pid;
    }
    int Port() const { return port_; }
    const std::string& Error() const { return error_; }

    // The address of database `name` on this cluster.
    std::string Url(const std::string& name) const
    {
        return "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

    // Creates an empty database with a name of its own (from `tag`, lower-case letters, digits and
    // '_' kept) and returns its address; "" when the cluster is not running.
    std::string NewDatabase(const std::string& tag)
    {
        if (!running_) return "";
        std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++databases_) + "_";
        for (char c : tag)
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
                name += c;
            else if (c >= 'A' && c <= 'Z')
                name += static_cast<char>(c - 'A' + 'a');
        name = name.substr(0, 60);
        server::PostgresDatabase admin(Url("postgres"), 1);
        admin.Execute("CREATE DATABASE " + name);
        return Url(name);
    }

private:
    bool Fail(const std::string& why)
    {
        error_ = why;
        return false;
    }
    std::string Data() const { return dir_ + "/data"; }

    // Runs a PostgreSQL program (as 'nobody' when we are root) and returns its exit status.
    int Run(const std::vector<std::string>& args) const
    {
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string log = dir_ + "/tool.log";
        const pid_t pid = fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                dup2(fd, STDOUT_FILENO);
                dup2(fd, STDERR_FILENO);
                if (uid_ != 0 && fchown(fd, uid_, gid_) != 0) _exit(126);
            }
            if (uid_ != 0 && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    static int FreePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
            port = ntohs(addr.sin_port);
        close(fd);
        return port;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string dir_;
    int port_ = 0;
    bool running_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    int databases_ = 0;
    std::string error_;
};

}  // namespace mahjong::testing
