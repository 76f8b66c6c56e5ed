/*
 * Checks by fixed examples which host strings are accepted and how a base URL is built from a
 * given host or, failing that, the listening address and port.
 */
#include "HostAddress.h"

#include <gtest/gtest.h>

namespace {

using mahjong::server::HostAddress;

TEST(HostAddress, AcceptsOnlyHostAndOptionalPort)
{
    // Ports are tested at their edges: 65535 passes, while 0, 65536 and an empty port fail.
    const struct {
        const char* host;
        bool valid;
    } cases[] = {
        {"127.0.0.1:8787", true},
        {"localhost", true},
        {"game-server.example.com:443", true},
        {"10.0.2.2:65535", true},
        {"[::1]:8787", true},
        {"[fe80::1]", true},
        {"", false},
        {"host:", false},
        {"host:0", false},
        {"host:65536", false},
        {"host:80x", false},
        {"http://host", false},
        {"host/path", false},
        {"user@host", false},
        {"host name", false},
        {"host\"],\"x\":[\"", false},
        {"-host", false},
        {"host..com", false},
        {"[::1", false},
        {"[::1]x", false},
        {"[zz::1]:80", false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the printed host tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(HostAddress::IsValidHost(c.host), c.valid) << c.host;
}

TEST(HostAddress, FallsBackToTheListeningAddress)
{
    EXPECT_EQ(HostAddress::BaseUrl("10.0.2.2:9000", "127.0.0.1", 8787), "http://10.0.2.2:9000");
    EXPECT_EQ(HostAddress::BaseUrl("bad/host", "127.0.0.1", 8787), "http://127.0.0.1:8787");
    // A wildcard address is no destination for clients, so the loopback address of the same family
    // replaces it.
    EXPECT_EQ(HostAddress::BaseUrl("", "0.0.0.0", 8787), "http://127.0.0.1:8787");
    EXPECT_EQ(HostAddress::BaseUrl("", "::", 8787), "http://[::1]:8787");
    EXPECT_EQ(HostAddress::BaseUrl("", "192.168.1.5", 80), "http://192.168.1.5:80");
}

}  // namespace
