/*
 * Limits how many report bytes one address and one device may send within a fixed time window.
 * DeviceOf finds the device id a report belongs to, and Take checks the totals of both holders in
 * the report_quota table before adding to either. A report without a usable device id is charged
 * to its address alone.
 */
#include "ReportQuota.h"

#include <nlohmann/json.hpp>

namespace mahjong::server {

void ReportQuota::CreateTable(Database& db)
{
    // Keyed by window first, so the windows gone by are one range to delete.
    db.Execute(
        "CREATE TABLE IF NOT EXISTS report_quota ("
        " window_no INTEGER NOT NULL,"
        " holder TEXT NOT NULL,"  // "device:<id>" or "address:<ip>"
        " used_bytes INTEGER NOT NULL,"
        " PRIMARY KEY (window_no, holder))");
}

std::string ReportQuota::DeviceOf(const std::string& headerUdid, const std::string& payload)
{
    std::string device = headerUdid;
    if (device.empty()) {
        // An error report's text: "...\nUDID:<id>\nIDFA:...".
        const std::string label = "\nUDID:";
        // The label includes the line break before it, so a "UDID:" within a line is not taken. If
        // no line break follows, the id runs to the end of the text.
        if (const size_t at = payload.find(label); at != std::string::npos) {
            const size_t begin = at + label.size();
            device = payload.substr(begin, payload.find('\n', begin) - begin);
        } else if (!payload.empty() && payload.front() == '{') {
            // An event's record, when it carries the device's details.
            const auto record = nlohmann::json::parse(payload, nullptr, false);
            // Parsing without exceptions turns malformed JSON into a value that is not an object,
            // so the device stays empty.
            if (record.is_object())
                if (const auto udid = record.find("udid"); udid != record.end() && udid->is_string())
                    device = udid->get<std::string>();
        }
    }
    // An overlong id is dropped whole rather than cut, which leaves only the address to charge.
    return device.size() <= kMaxDeviceBytes ? device : std::string();
}

bool ReportQuota::Take(Database& db, const std::string& device, const std::string& address, size_t bytes, int64_t nowMs,
                       int64_t& retryAfterSeconds)
{
    const int64_t window = nowMs / kWindowMs;
    // The fixed overhead means that even an empty report uses up quota.
    const int64_t cost = static_cast<int64_t>(bytes) + kOverheadBytes;
    db.RunLater("DELETE FROM report_quota WHERE window_no < ?1", {window});
    struct Holder {
        std::string key;
        int64_t limit;
    };
    std::vector<Holder> holders = {{"address:" + address, kAddressBytesPerWindow}};
    if (!device.empty()) holders.push_back({"device:" + device, kBytesPerWindow});
    for (const Holder& holder : holders) {
        const auto used =
            db.Query("SELECT used_bytes FROM report_quota WHERE window_no = ?1 AND holder = ?2", {window, holder.key});
        // Reaching the limit exactly is allowed. Both holders are checked before either is
        // charged, so a refused report costs nothing.
        if ((used.empty() ? 0 : Database::Int(used[0], 0)) + cost > holder.limit) {
            // Time left in the window, rounded up to whole seconds: 1 ms gives 1 and 1001 ms gives
            // 2, so the caller is not told to return too early.
            retryAfterSeconds = ((window + 1) * kWindowMs - nowMs + 999) / 1000;
            return false;
        }
    }
    for (const Holder& holder : holders)
        db.RunLater(
            "INSERT INTO report_quota (window_no, holder, used_bytes) VALUES (?1, ?2, ?3) ON CONFLICT (window_no, "
            "holder)"
            " DO UPDATE SET used_bytes = report_quota.used_bytes + excluded.used_bytes",
            {window, holder.key, cost});
    return true;
}

}  // namespace mahjong::server
