#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "server/RedClient.h"
#include "server/RedLedger.h"
#include "support/ServerProcess.h"

namespace mahjong::testing {

// One server per test suite, its clock standing still at 10:00 China time until a test moves it.
// Every test uses device ids of its own, and after each test the money must still add up.
class RedServer : public ::testing::Test {
protected:
    static constexpr const char* kStartUtc = "2026-12-23T02:00:00";

    static void SetUpTestSuite()
    {
        dbPath_ = (std::filesystem::path(::testing::TempDir()) /
                   ("mahjong-red-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_suite()->name() + ".db"))
                      .string();
        std::filesystem::remove(dbPath_);
        server_ = new ServerProcess;
        ASSERT_TRUE(server_->Start(dbPath_, {"--clock", kStartUtc})) << server_->Error();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath_ + suffix);
    }
    void SetUp() override
    {
        ASSERT_NE(server_, nullptr);
        client_ = std::make_unique<RedClient>(server_->Port());
    }
    void TearDown() override
    {
        if (!server_) return;
        const RedAudit audit = Audit();
        EXPECT_TRUE(audit.AddsUp()) << "ledger " << audit.ledgerFen << " balances " << audit.balanceFen << " paid "
                                    << audit.paidFen << " withdrawn " << audit.withdrawnFen << " players off "
                                    << audit.playersOffLedger << " packets off " << audit.packetsOffLedger
                                    << " granted " << audit.grantedFen << " grants off " << audit.grantsOffLedger
                                    << " robs off " << audit.robsOffLedger;
    }

    // A device id of this test: the game's form, a uuid followed by "-" and Unix milliseconds.
    static std::string Udid(const std::string& tag)
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return "3f1c2b7a-0d4e-4b8a-9c61-" + tag + "-" + test + "-1766000000000";
    }

    static RedAudit Audit() { return AuditRed(dbPath_); }
    RedClient& Client() { return *client_; }

    static inline ServerProcess* server_ = nullptr;
    static inline std::string dbPath_;
    std::unique_ptr<RedClient> client_;
};

}  // namespace mahjong::testing
