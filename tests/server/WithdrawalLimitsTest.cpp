// The withdrawal rules of the red-packet store, on both stores: the threshold, the balance, the
// payment account bound to its first device, and the daily withdrawals per device and per account.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "RedPolicy.h"
#include "RedStore.h"
#include "server/PostgresCluster.h"
#include "server/RedServerFixture.h"

namespace {

using mahjong::server::Database;
using mahjong::server::RedPolicy;
using mahjong::server::RedStore;
using mahjong::testing::Store;
using Refusal = RedStore::Refusal;

// Each test gets a newly opened database of the kind named by the parameter, with a RedStore built
// over it using small limits. The test then plays one ordered list of withdrawals against that
// store, checks every answer, and finally compares the withdrawals table with what was accepted.
// The steps share state, so earlier acceptances decide later refusals.
class WithdrawalLimits : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override
    {
        if (GetParam() == Store::Sqlite) {
            file_ = (std::filesystem::path(::testing::TempDir()) /
                     ("mahjong-withdrawals-" + std::to_string(getpid()) + ".db"))
                        .string();
            // A file left by an earlier run with the same process id would bring old rows into the
            // counts; SQLite's side files go with it.
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_ + suffix);
            db_ = Database::Open(file_);
        } else {
            auto& cluster = mahjong::testing::PostgresCluster::Shared();
            // A failed assertion here ends SetUp and skips the test body, but TearDown still runs,
            // with both pointers null.
            ASSERT_TRUE(cluster.Running()) << cluster.Error();
            db_ = Database::Open(cluster.NewDatabase("withdrawals"));
        }
        store_ = std::make_unique<RedStore>(
            *db_, RedStore::Limits{.thresholdFen = 3000, .withdrawalsPerDevice = 2, .withdrawalsPerAccount = 1});
    }
    void TearDown() override
    {
        // The store was built on the database, so it goes first.
        store_.reset();
        db_.reset();
        // The path stays empty on the Postgres branch, which has no file to remove.
        if (!file_.empty())
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_ + suffix);
    }

    std::string file_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<RedStore> store_;
};

TEST_P(WithdrawalLimits, EachRuleRefusesInTurnAndANewDayAllowsAgain)
{
    constexpr int64_t kNow = 1'798'000'000'000, kDay = 86'400'000;
    // Login comes before the UPDATE, which can only change a player row that already exists.
    for (const char* udid : {"device-a", "device-b"}) {
        store_->Login({udid, "pkg"}, {}, kNow);
        // A balance for the rules to work on; this test looks at the rules, not at where money comes from.
        db_->Run("UPDATE players SET balance_fen = 100000 WHERE device_udid = ?1", {std::string(udid)});
    }
    // Order matters: device-a's second acceptance, for account two, is what makes account three
    // hit the device limit. The milliseconds added to kNow are far smaller than kDay, which is
    // added only in the last step.
    const struct {
        const char* udid;
        const char* account;
        int64_t amountFen;
        int64_t atMs;
        Refusal expected;
    } steps[] = {
        {"device-a", "one@example.com", 2999, kNow, Refusal::BelowThreshold},
        {"device-a", "one@example.com", 200000, kNow, Refusal::NotCovered},
        {"device-a", "one@example.com", 3000, kNow, Refusal::None},  // binds the account to device a
        {"device-b", "one@example.com", 3000, kNow + 1, Refusal::AccountTaken},
        {"device-a", "one@example.com", 3100, kNow + 2, Refusal::DailyLimit},  // the account's one a day
        {"device-a", "two@example.com", 3000, kNow + 3, Refusal::None},
        {"device-a", "three@example.com", 3000, kNow + 4, Refusal::DailyLimit},  // the device's two a day
        {"device-b", "four@example.com", 3000, kNow + 5, Refusal::None},
        {"device-a", "one@example.com", 3000, kNow + kDay, Refusal::None},
    };
    int64_t taken = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.udid) + " " + step.account + " " + std::to_string(step.amountFen));
        const auto result =
            store_->Withdraw({step.udid, "pkg"}, {step.amountFen, step.account, "13800138000", "李雷"}, step.atMs);
        EXPECT_EQ(result.refusal, step.expected);
        EXPECT_EQ(result.accepted, step.expected == Refusal::None);
        if (result.accepted) taken += step.amountFen;
    }
    // COALESCE turns the null sum of an empty table into 0.
    const auto rows = db_->Query("SELECT COUNT(*), COALESCE(SUM(amount_fen), 0) FROM withdrawals", {});
    // Four steps expect Refusal::None, each for 3000, so the sum is 12000; a refused step that
    // still wrote a row would show up here.
    EXPECT_EQ(Database::Int(rows[0], 0), 4);
    EXPECT_EQ(Database::Int(rows[0], 1), taken);
}

MAHJONG_FOR_EACH_STORE(WithdrawalLimits);

}  // namespace
