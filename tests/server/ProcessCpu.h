#pragma once
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mahjong::testing {

// The processor time processes have used, from /proc: what a measurement divides by its requests to
// tell what each part of the system costs per request, however busy the host is with other work.
class ProcessCpu {
public:
    // Seconds of processor time process `pid` has used (all its threads), and, with `tree`, those of
    // its children too: the running ones and the ended ones it has waited for. 0 for no such process.
    static double Seconds(pid_t pid, bool tree = false)
    {
        const Stat own = Read(pid);
        long long ticks = own.utime + own.stime;
        if (tree) {
            ticks += own.cutime + own.cstime;
            // One pass over every process: the descendants are those whose chain of parents reaches `pid`.
            std::vector<std::pair<pid_t, Stat>> all;
            for (pid_t id : Processes()) all.emplace_back(id, Read(id));
            std::vector<pid_t> family{pid};
            for (size_t at = 0; at < family.size(); ++at)
                for (const auto& [id, stat] : all)
                    if (stat.parent == family[at]) {
                        family.push_back(id);
                        ticks += stat.utime + stat.stime + stat.cutime + stat.cstime;
                    }
        }
        return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    // The processes whose parent is `pid`.
    static std::vector<pid_t> Children(pid_t pid)
    {
        std::vector<pid_t> children;
        for (pid_t id : Processes())
            if (Read(id).parent == pid) children.push_back(id);
        return children;
    }

private:
    struct Stat {
        pid_t parent = 0;
        long long utime = 0, stime = 0, cutime = 0, cstime = 0;
    };

    static std::vector<pid_t> Processes()
    {
        std::vector<pid_t> ids;
        if (DIR* dir = opendir("/proc")) {
            while (const dirent* entry = readdir(dir))
                if (const pid_t id = std::atoi(entry->d_name); id > 0) ids.push_back(id);
            closedir(dir);
        }
        return ids;
    }

    static Stat Read(pid_t pid)
    {
        Stat stat;
        std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(file, line);
        // pid (comm) state ppid ...: the name may hold spaces and parentheses, so read after the last ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) return stat;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long long skip = 0;
        rest >> state >> stat.parent;
        for (int field = 5; field <= 13; ++field) rest >> skip;  // pgrp .. cmajflt
        rest >> stat.utime >> stat.stime >> stat.cutime >> stat.cstime;
        return stat;
    }
};

}  // namespace mahjong::testing
