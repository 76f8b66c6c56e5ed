#pragma once
#include <cstddef>
#include <string>

#include <httplib.h>

namespace mahjong::server {

// Why a request body could not be taken: the status to answer and its reason.
struct BodyRefusal {
    int status = 0;
    std::string reason;
};

// Reads the streamed body of a request, of at most `limit` bytes, into `body`. A body too large
// (413) or one that breaks off (400) fills `refusal`, marks the connection to close and answers
// false; the caller replies in its own format.
bool ReadBody(const httplib::ContentReader& reader, httplib::Response& res, size_t limit, std::string& body,
              BodyRefusal& refusal);

}  // namespace mahjong::server
