#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/PostgresCluster.h"
#include "support/ServerProcess.h"

namespace mahjong::testing {

// Several server processes on one database, as an operator runs them behind a load balancer: on a
// fresh database of the test program's PostgreSQL cluster, or (one node) on a fresh SQLite file.
//
//   ServerNodes nodes;
//   ASSERT_TRUE(nodes.Start(ServerNodes::kPostgres, 3, {"--clock", "2026-12-23T02:00:00"})) << nodes.Error();
//   ... requests to nodes.Ports() ...; AuditRed(nodes.Where()) afterwards
class ServerNodes {
public:
    enum Store { kSqlite, kPostgres };

    bool Start(Store store, int count, const std::vector<std::string>& args, const std::string& tag = "nodes")
    {
        nodes_.clear();
        if (store == kSqlite) {
            if (count != 1) return Fail("an SQLite file is served by one node");
            nodes_.push_back(std::make_unique<ServerProcess>());
            if (!nodes_[0]->StartFresh(args)) return Fail(nodes_[0]->Error());
            where_ = nodes_[0]->DbPath();
            return true;
        }
        PostgresCluster& cluster = PostgresCluster::Shared();
        if (!cluster.Running()) return Fail(cluster.Error());
        where_ = cluster.NewDatabase(tag);
        // Started together, as nodes coming up after a deployment do: they take turns at the schema.
        std::vector<std::thread> starting;
        for (int n = 0; n < count; ++n) nodes_.push_back(std::make_unique<ServerProcess>());
        for (auto& node : nodes_) starting.emplace_back([&, server = node.get()] { server->Start(where_, args); });
        for (auto& thread : starting) thread.join();
        for (auto& node : nodes_)
            if (node->Port() == 0) return Fail(node->Error());
        return true;
    }

    // The database: an SQLite file or a postgresql:// address.
    const std::string& Where() const { return where_; }
    size_t Size() const { return nodes_.size(); }
    ServerProcess& Node(size_t n) { return *nodes_[n]; }
    std::vector<int> Ports() const
    {
        std::vector<int> ports;
        for (const auto& node : nodes_) ports.push_back(node->Port());
        return ports;
    }
    void Stop()
    {
        for (auto& node : nodes_) node->Stop();
    }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& why)
    {
        error_ = why;
        return false;
    }

    std::vector<std::unique_ptr<ServerProcess>> nodes_;
    std::string where_;
    std::string error_;
};

}  // namespace mahjong::testing
