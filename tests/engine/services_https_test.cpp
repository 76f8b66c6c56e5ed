/*
 * Checks, over real TLS connections, which server certificates the HTTP client accepts. The tests
 * build a certificate in memory, serve it from a local HTTPS server on a background thread and
 * request a page through HttpClient::Perform. Trust is passed through the process environment:
 * SSL_CERT_FILE must name the saved PEM before the request is made, and the fixture clears it
 * afterwards so that later tests do not inherit it.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/HttpClient.h"

using engine::HttpClient;
using engine::HttpResponse;

namespace {

// A key and a self-signed certificate naming `names` (subjectAltName form), which can stand as
// its own certificate authority.
struct Identity {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, X509_free};

    explicit Identity(const char* names)
    {
        key.reset(EVP_EC_gen("P-256"));
        cert.reset(X509_new());
        // X.509 versions count from zero, so 2 means version 3, the one that allows the extensions
        // added below.
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        // Valid from an hour ago until a day ahead, so the certificate is already in force when
        // the handshake checks it.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        // The common name is no host name, so a host can match only through the subjectAltName
        // entries.
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("test peer"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert.get(), name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
        for (auto [nid, value] :
             {std::pair{NID_subject_alt_name, names}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // X509_add_ext stores a copy, so the extension made here still has to be freed.
            X509_add_ext(cert.get(), extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers the fields and extensions set above.
        X509_sign(cert.get(), key.get(), EVP_sha256());
    }

    // Writes the certificate as PEM to `path`.
    void Save(const std::string& path) const
    {
        FILE* file = std::fopen(path.c_str(), "w");
        // A failed assertion leaves only this function; the calling test runs on.
        ASSERT_NE(file, nullptr);
        PEM_write_X509(file, cert.get());
        std::fclose(file);
    }
};

// An HTTPS server on a free loopback port presenting `identity`; GET /hello answers "hello".
class TlsPeer {
public:
    explicit TlsPeer(const Identity& identity) : server_(identity.cert.get(), identity.key.get())
    {
        server_.Get("/hello",
                    [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        // Binding before the thread starts means the port is already known when Url builds an
        // address from it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TlsPeer()
    {
        // The listening call has to return before the join can finish, and a thread still joinable
        // at destruction would end the program.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& host) const
    {
        return "https://" + host + ":" + std::to_string(port_) + "/hello";
    }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

// The system's certificate authorities are replaced, for one test, by the file SSL_CERT_FILE names.
class HttpsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        unsetenv("SSL_CERT_FILE");
        std::filesystem::remove(caFile_);
    }
    void Trust(const Identity& identity)
    {
        identity.Save(caFile_);
        setenv("SSL_CERT_FILE", caFile_.c_str(), 1);
    }
    // The process id keeps test processes running side by side from overwriting each other's file.
    const std::string caFile_ =
        (std::filesystem::temp_directory_path() / ("mahjong-test-ca-" + std::to_string(::getpid()) + ".pem")).string();
};

TEST_F(HttpsTest, AnUntrustedCertificateIsRefusedBeforeAnythingIsSent)
{
    Identity self("DNS:localhost,IP:127.0.0.1");
    TlsPeer peer(self);
    // Trust is not called here, and the certificate does name localhost, so the missing authority
    // is the only reason to refuse.
    HttpResponse r = HttpClient::Perform("GET", peer.Url("localhost"), {}, "", 5000);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("not trusted"), std::string::npos) << r.error;
}

TEST_F(HttpsTest, ATrustedCertificateMustNameTheHost)
{
    Identity localhost("DNS:localhost,IP:127.0.0.1");
    Identity elsewhere("DNS:elsewhere.example");
    const struct {
        const Identity* presented;
        const char* host;
        bool ok;
    } cases[] = {
        {&localhost, "localhost", true},
        {&localhost, "127.0.0.1", true},
        {&elsewhere, "localhost", false},
        {&elsewhere, "127.0.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        // The presented certificate becomes its own authority in each case, so only the name
        // decides: elsewhere is trusted too, but names neither localhost nor 127.0.0.1.
        Trust(*c.presented);
        TlsPeer peer(*c.presented);
        HttpResponse r = HttpClient::Perform("GET", peer.Url(c.host), {}, "", 5000);
        EXPECT_EQ(r.Ok(), c.ok) << r.error;
        EXPECT_EQ(r.body, c.ok ? "hello" : "");
        if (!c.ok) {
            EXPECT_NE(r.error.find("not valid for that host name"), std::string::npos) << r.error;
        }
    }
}

}  // namespace
