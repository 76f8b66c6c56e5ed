#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Database.h"

namespace mahjong::server {

// How much report text one device may have stored per hour of the server's clock (counted in fixed
// windows, with a fixed overhead per report for its row), so that one client cannot fill the disk.
// A device is the `deviceudid` header when a report carries one, else the device id the report names
// in its own text (an event's "udid", an error report's "UDID:" line). Every address has a looser
// ceiling of its own as well, so that players behind one carrier address each get their allowance
// while made-up device ids from one address still meet a limit. A report naming no device counts
// against its address only. The counts are kept in the database, so every node of a server sees them.
class ReportQuota {
public:
    static constexpr int64_t kBytesPerWindow = 16 * 1024 * 1024;
    static constexpr int64_t kAddressBytesPerWindow = 16 * kBytesPerWindow;
    static constexpr int64_t kOverheadBytes = 64;
    static constexpr int64_t kWindowMs = 3'600'000;
    // Longest device id taken as one; a longer one is ignored (the address still counts).
    static constexpr size_t kMaxDeviceBytes = 128;

    // Creates the table of counts when missing.
    static void CreateTable(Database& db);

    // The device a report comes from ("" when it names none): `headerUdid`, else the id in `payload`.
    static std::string DeviceOf(const std::string& headerUdid, const std::string& payload);

    // Within the caller's transaction: takes a report of `bytes` from the allowance of `device` (when
    // not empty) and of `address`; false (nothing taken) when either cannot cover it, with
    // `retryAfterSeconds` set to the start of the next window.
    static bool Take(Database& db, const std::string& device, const std::string& address, size_t bytes, int64_t nowMs,
                     int64_t& retryAfterSeconds);
};

}  // namespace mahjong::server
