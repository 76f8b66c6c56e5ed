/*
 * Checks how the proxy variables of the environment steer HTTP requests. One test asks for the
 * proxy of a parsed address under many settings; the others point a setting at a recording server
 * on the loopback and look at what reached it. The environment belongs to the whole process, so
 * the fixture empties these variables before each test and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/HttpWire.h"
#include "support/RequestRecorder.h"

using engine::HttpClient;
using engine::HttpResponse;

namespace {

// Clears the proxy settings of the environment for one test and puts them back after it.
class HttpProxyTest : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                             "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
    void SetUp() override
    {
        for (const char* name : kNames) {
            // The value is copied into a string before unsetenv, since the pointer from getenv
            // refers to the environment itself. Names that were unset are not saved.
            if (const char* value = getenv(name)) saved_.emplace_back(name, value);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        // Every name is cleared first: one that a test set but that was unset before has no saved
        // value to overwrite it.
        for (const char* name : kNames) unsetenv(name);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    // Replaces the proxy settings as a whole, so that nothing from an earlier case stays in force.
    static void Set(const std::vector<std::pair<const char*, const char*>>& settings)
    {
        for (const char* name : kNames) unsetenv(name);
        for (const auto& [name, value] : settings) setenv(name, value, 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(HttpProxyTest, TheEnvironmentNamesTheProxyOfEachAddress)
{
    // The less obvious rules: HTTP_PROXY in capitals is ignored though HTTPS_PROXY and ALL_PROXY
    // count; a proxy without a port gets 1080; the brackets around an IPv6 host are dropped. A
    // no_proxy name is matched from a dot on, so .example covers a.game.example, but game.example
    // does not cover notgame.example.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        const char* url;
        const char* expected;  // "host:port", "" for none, "error"
    } cases[] = {
        {"nothing set", {}, "http://game.example/", ""},
        {"http", {{"http_proxy", "http://proxy.example:3128"}}, "http://game.example/", "proxy.example:3128"},
        {"not for https", {{"http_proxy", "http://proxy.example:3128"}}, "https://game.example/", ""},
        {"upper case http is ignored", {{"HTTP_PROXY", "proxy.example:3128"}}, "http://game.example/", ""},
        {"https, default port", {{"https_proxy", "proxy.example"}}, "https://game.example/", "proxy.example:1080"},
        {"upper case https", {{"HTTPS_PROXY", "[::1]:8080"}}, "https://game.example/", "::1:8080"},
        {"all", {{"ALL_PROXY", "http://p.example:1/"}}, "http://game.example/", "p.example:1"},
        {"no_proxy name", {{"http_proxy", "p:1"}, {"no_proxy", "game.example"}}, "http://game.example/", ""},
        {"no_proxy subdomain", {{"http_proxy", "p:1"}, {"NO_PROXY", "x.org, .example"}}, "http://a.game.example/", ""},
        {"no_proxy other name",
         {{"http_proxy", "p:1"}, {"no_proxy", "game.example"}},
         "http://notgame.example/",
         "p:1"},
        {"no_proxy all", {{"https_proxy", "p:1"}, {"no_proxy", "*"}}, "https://game.example/", ""},
        {"no_proxy block", {{"http_proxy", "p:1"}, {"no_proxy", "127.0.0.0/8"}}, "http://127.0.0.5:8787/", ""},
        {"outside the block", {{"http_proxy", "p:1"}, {"no_proxy", "127.0.0.0/8"}}, "http://10.0.0.1/", "p:1"},
        {"socks", {{"http_proxy", "socks5://p:1"}}, "http://game.example/", "error"},
        {"user name", {{"http_proxy", "http://user:secret@p:1"}}, "http://game.example/", "error"},
        {"bad port", {{"http_proxy", "p:99999"}}, "http://game.example/", "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.settings);
        engine::http::Address address;
        std::string error;
        ASSERT_TRUE(engine::http::ParseAddress(c.url, address, error)) << error;
        std::optional<engine::http::Proxy> proxy;
        const bool usable = engine::http::ProxyFor(address, proxy, error);
        // A proxy the client cannot use is an error, which is distinct from success with an empty
        // proxy, meaning a direct connection.
        if (std::string(c.expected) == "error") {
            EXPECT_FALSE(usable);
            EXPECT_FALSE(error.empty());
            // The exchange fails rather than going around the proxy.
            EXPECT_FALSE(HttpClient::Perform("GET", c.url, {}, "", 1000).Ok());
            continue;
        }
        EXPECT_TRUE(usable) << error;
        EXPECT_EQ(proxy ? proxy->host + ":" + std::to_string(proxy->port) : "", c.expected);
    }
}

TEST_F(HttpProxyTest, PlainRequestsGoToTheProxyForTheWholeAddress)
{
    testsupport::RequestRecorder proxy;
    const std::string at = "http://127.0.0.1:" + std::to_string(proxy.Port());
    Set({{"http_proxy", at.c_str()}});
    // The connection goes to the recorder, not to game.example. The request line carries the full
    // address, which tells the proxy where to forward it, while Host still names the target.
    HttpResponse r =
        HttpClient::Perform("POST", "http://game.example:8787/event?x=1", {{"deviceudid", "u1"}}, "ab", 5000);
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, "ok");
    EXPECT_EQ(proxy.Last(),
              "POST http://game.example:8787/event?x=1 HTTP/1.1\r\nHost: game.example:8787\r\nAccept: */*\r\n"
              "Proxy-Connection: Keep-Alive\r\ndeviceudid: u1\r\nContent-Length: 2\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\n\r\nab");
}

// https is neither tunnelled through the proxy nor sent around it.
TEST_F(HttpProxyTest, SecureRequestsThroughAProxyFailWithAReason)
{
    testsupport::RequestRecorder proxy;
    const std::string at = "127.0.0.1:" + std::to_string(proxy.Port());
    Set({{"https_proxy", at.c_str()}});
    // Port 1 belongs to the target, not to the proxy. Checking that the reason mentions the proxy
    // tells this refusal from a plain connection failure.
    HttpResponse r = HttpClient::Perform("GET", "https://127.0.0.1:1/config", {}, "", 5000);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("proxy"), std::string::npos) << r.error;
    // An empty record shows that not even a CONNECT request reached the proxy.
    EXPECT_EQ(proxy.Last(), "");
}

}  // namespace
