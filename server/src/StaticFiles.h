#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mahjong::server {

// The files of a folder served as a web site (the browser build under /play/): what one GET asks
// for, answered apart from any HTTP library.
class StaticFiles {
public:
    struct Reply {
        int status = 404;
        std::string contentType;  // of the body
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;  // besides the content type
    };

    // Answers the file at `path` (the request's path below the mount, percent-encoded, starting
    // with "/"; "/" and folders answer their index.html) from the folder `root`. Nothing outside
    // `root` is served: ".." parts, encoded slashes and NULs, and links that lead out answer 404,
    // as does a missing file. A body worth compressing goes out gzip-compressed when
    // `acceptEncoding` takes gzip (compressed once per file version and kept; the gzip copy FILE.gz
    // the build made is taken instead when it is at least as new as FILE and holds its size, so
    // the first visitor after a start does not wait for the large files). Every reply says
    // "Cache-Control: no-cache" (the service worker keeps the offline copy; the browser checks
    // the rest each time) and varies with Accept-Encoding.
    static Reply Serve(const std::filesystem::path& root, const std::string& path, const std::string& acceptEncoding);

    // The content type of a file name, by its extension; application/octet-stream when unknown.
    static std::string ContentType(const std::string& fileName);
};

}  // namespace mahjong::server
