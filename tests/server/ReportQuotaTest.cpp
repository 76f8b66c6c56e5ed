// The report allowance kept in the database: per device, under a looser ceiling per address, in
// fixed windows of the server's clock.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "ReportQuota.h"
#include "SqliteDatabase.h"

namespace {

using mahjong::server::ReportQuota;
using mahjong::server::SqliteDatabase;

TEST(ReportQuota, EachDeviceHasItsAllowanceUnderTheCeilingOfItsAddress)
{
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("mahjong-quota-" + std::to_string(getpid()) + ".db")).string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    {
        SqliteDatabase db(path);
        ReportQuota::CreateTable(db);
        constexpr int64_t kNow = 1'800'000'000'000;
        // One report that fills a device's whole allowance.
        constexpr size_t kFull = ReportQuota::kBytesPerWindow - ReportQuota::kOverheadBytes;
        const auto take = [&](const std::string& device, const std::string& address, size_t bytes, int64_t at) {
            int64_t retry = 0;
            bool taken = false;
            db.Transaction([&] { taken = ReportQuota::Take(db, device, address, bytes, at, retry); });
            return taken;
        };
        EXPECT_TRUE(take("a", "10.0.0.1", kFull, kNow));
        EXPECT_FALSE(take("a", "10.0.0.1", 1, kNow)) << "device a is full";
        EXPECT_FALSE(take("a", "10.0.0.2", 1, kNow)) << "from any address";
        // Fifteen more devices behind the carrier address fill its ceiling; the next is refused.
        for (int n = 1; n < 16; ++n) EXPECT_TRUE(take("d" + std::to_string(n), "10.0.0.1", kFull, kNow)) << n;
        EXPECT_FALSE(take("d16", "10.0.0.1", 1, kNow)) << "the address is full";
        EXPECT_FALSE(take("", "10.0.0.1", 1, kNow)) << "a report naming no device counts against its address";
        EXPECT_TRUE(take("d16", "10.0.0.3", 1, kNow));
        EXPECT_TRUE(take("", "10.0.0.3", 1, kNow));
        // The next window starts afresh and the old counts go.
        EXPECT_TRUE(take("a", "10.0.0.1", kFull, kNow + ReportQuota::kWindowMs));
        EXPECT_EQ(SqliteDatabase::Int(db.Query("SELECT COUNT(*) FROM report_quota", {})[0], 0), 2);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

TEST(ReportQuota, TheDeviceIsTheHeaderElseTheIdTheReportNames)
{
    const struct {
        const char* header;
        std::string payload;
        std::string device;
    } cases[] = {
        {"hdr", "APPIdentifier:x\nAppVersion:1\nUDID:from-error\nIDFA:i", "hdr"},
        {"", "APPIdentifier:x\nAppVersion:1\nUDID:from-error\nIDFA:i", "from-error"},
        {"", R"({"eventId":"level_start","udid":"from-event"})", "from-event"},
        {"", R"({"eventId":"level_start"})", ""},
        {"", "not json", ""},
        {"", "\nUDID:" + std::string(200, 'x') + "\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReportQuota::DeviceOf(c.header, c.payload), c.device) << c.payload;
}

}  // namespace
