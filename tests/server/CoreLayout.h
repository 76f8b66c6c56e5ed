#pragma once
#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "server/ProcessCpu.h"

namespace mahjong::testing {

// Cores given out to the processes of a measurement on one host, so that each server node has the
// same fixed share of the machine, as it would on a machine of its own, and the database and the load
// generator do not eat into it. The cores are those this program may run on (taskset), in order:
// first `coresPerNode` for each of `nodeSlots` nodes (the slots are kept whether or not every node
// runs, so a run of one node and a run of three give the database and the load the same cores), the
// last `loadCores` for the load generator, and what lies between for the database.
//
//   CoreLayout layout(1, 3, 3);
//   if (!layout.Fits()) ... skip, saying layout.Describe();
//   CoreLayout::PinProcess(nodePid, layout.Node(0));
class CoreLayout {
public:
    CoreLayout(int coresPerNode, int nodeSlots, int loadCores) : allowed_(Allowed())
    {
        const int total = static_cast<int>(allowed_.size());
        const int nodeCores = coresPerNode * nodeSlots;
        // The database gets at least two cores: a single one would make it the limit of every run.
        fits_ = coresPerNode > 0 && nodeCores + loadCores + 2 <= total;
        if (!fits_) return;
        for (int n = 0; n < nodeSlots; ++n)
            nodes_.emplace_back(allowed_.begin() + n * coresPerNode, allowed_.begin() + (n + 1) * coresPerNode);
        database_.assign(allowed_.begin() + nodeCores, allowed_.end() - loadCores);
        load_.assign(allowed_.end() - loadCores, allowed_.end());
    }

    bool Fits() const { return fits_; }
    const std::vector<int>& Node(size_t n) const { return nodes_.at(n); }
    const std::vector<int>& Database() const { return database_; }
    const std::vector<int>& Load() const { return load_; }
    // Every core this program may use: what a process is given back when it is no longer pinned.
    const std::vector<int>& All() const { return allowed_; }

    // "nodes 0|1|2, database 3-9, load 10-12", or why the layout does not fit.
    std::string Describe() const
    {
        if (!fits_) return "not enough cores (" + std::to_string(allowed_.size()) + ") for this layout";
        std::string nodes;
        for (const auto& node : nodes_) nodes += (nodes.empty() ? "" : "|") + Range(node);
        return "nodes " + nodes + ", database " + Range(database_) + ", load " + Range(load_);
    }

    // The cores the calling thread may run on.
    static std::vector<int> Allowed()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        std::vector<int> cpus;
        if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
        return cpus;
    }

    // Keeps the calling thread (and the threads and processes it starts from now on) on `cpus`.
    static bool PinThisThread(const std::vector<int>& cpus) { return Pin(0, cpus); }

    // Keeps every thread of process `pid`, and of the processes it started, on `cpus`; what they start
    // afterwards inherits it. False when some thread could not be moved.
    static bool PinProcess(pid_t pid, const std::vector<int>& cpus)
    {
        bool all = true;
        for (pid_t task : Entries("/proc/" + std::to_string(pid) + "/task")) all = Pin(task, cpus) && all;
        for (pid_t child : ProcessCpu::Children(pid)) all = PinProcess(child, cpus) && all;
        return all;
    }

private:
    static bool Pin(pid_t task, const std::vector<int>& cpus)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        return sched_setaffinity(task, sizeof set, &set) == 0;
    }

    // The numeric entries of a /proc folder.
    static std::vector<pid_t> Entries(const std::string& folder)
    {
        std::vector<pid_t> ids;
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(dir))
                if (const int id = std::atoi(entry->d_name); id > 0) ids.push_back(id);
            closedir(dir);
        }
        return ids;
    }

    static std::string Range(const std::vector<int>& cpus)
    {
        if (cpus.empty()) return "none";
        if (cpus.back() - cpus.front() + 1 != static_cast<int>(cpus.size())) {
            std::string list;
            for (int cpu : cpus) list += (list.empty() ? "" : ",") + std::to_string(cpu);
            return list;
        }
        const std::string first = std::to_string(cpus.front()), last = std::to_string(cpus.back());
        return cpus.size() == 1 ? first : first + "-" + last;
    }

    std::vector<int> allowed_;
    bool fits_ = false;
    std::vector<std::vector<int>> nodes_;
    std::vector<int> database_, load_;
};

}  // namespace mahjong::testing
