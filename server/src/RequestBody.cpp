/*
 * Collects the body chunk by chunk and stops before the chunk that would pass the limit, so an
 * oversized body is never appended past it.
 */
#include "RequestBody.h"

#include <fmt/format.h>

#include "HttpServer.h"

namespace mahjong::server {

bool ReadBody(const httplib::ContentReader& reader, httplib::Response& res, size_t limit, std::string& body,
              BodyRefusal& refusal)
{
    bool tooLarge = false;
    const bool read = reader([&](const char* data, size_t length) {
        if (body.size() + length > limit) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // Tested before `read`, because a receiver that answers false also makes the read fail, and
    // the 413 would turn into a 400.
    if (tooLarge || res.status == 413) {
        refusal = {413, fmt::format("request body is larger than {} bytes", limit)};
    } else if (!read) {
        refusal = {400, "could not read the request body"};
    } else {
        return true;
    }
    res.set_header("Connection", "close");
    HttpServer::CloseAfterReply();
    return false;
}

}  // namespace mahjong::server
