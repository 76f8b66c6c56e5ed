#pragma once
#include <cstddef>
#include <string>

// What the game takes from the maker's servers: their replies are a few kilobytes, so one far
// larger is no reply of theirs and is dropped unread; and a reply reaches the log only as its
// first bytes and its size, so that a huge one can neither flood the log nor stall the frame.
namespace serverreply {

// The largest reply taken from the configuration, red-packet and rob servers.
constexpr size_t kMaxBytes = 1u << 20;
// How much of a reply the log shows.
constexpr size_t kLoggedPrefixBytes = 256;

// `text` cut to its first kLoggedPrefixBytes (whole UTF-8 characters) with its full size, or
// `text` itself when it is that short.
inline std::string LogPrefix(const std::string& text)
{
    if (text.size() <= kLoggedPrefixBytes) return text;
    size_t cut = kLoggedPrefixBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace serverreply
