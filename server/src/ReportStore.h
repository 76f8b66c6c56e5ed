#pragma once
#include <cstdint>
#include <string>

#include "Database.h"

namespace mahjong::server {

// Keeps the event and error reports the game posts, one table each (event_reports, error_reports),
// with the decoded text, the time of arrival and the sender's address.
class ReportStore {
public:
    enum class Kind { Event, Error };

    // Creates the tables when missing.
    explicit ReportStore(Database& db);

    // Stores one decoded report; returns its row id. `framing` is "short" or "long".
    int64_t Add(Kind kind, int64_t receivedAtMs, const std::string& sender, const std::string& body,
                const std::string& framing);

    // The table that holds reports of `kind`.
    static const char* TableName(Kind kind);

private:
    Database& db_;
};

}  // namespace mahjong::server
