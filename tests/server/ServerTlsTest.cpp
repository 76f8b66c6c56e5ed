// The server speaking https with --cert and --key: a certificate made for the test, a client that
// checks it as the platform does (chain and address), and the documents pointing back at https.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <nlohmann/json.hpp>

#include <httplib.h>

#include "support/ServerProcess.h"

namespace {

using namespace mahjong::testing;
namespace fs = std::filesystem;

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files into `dir`.
bool MakeCertificate(const fs::path& dir, const std::string& name)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) return false;
    // Version numbers count from zero here, so 2 means X.509 v3, the first version that may carry
    // the extensions added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago until 30 days from now, so a small difference between clocks cannot
    // make it "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 30);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, which makes the certificate its own root: the one PEM
    // file serves both as the server's certificate and as the client's `caFile`.
    X509_set_issuer_name(cert.get(), subject);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The address check in HttpsExchange compares with the IP entry of the subject alternative
    // name, not with the CN, so without the first extension every handshake would fail. The second
    // marks the certificate as an authority, as a trusted root should be.
    for (const auto& [id, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
        if (!extension) return false;
        X509_add_ext(cert.get(), extension, -1);
        // X509_add_ext stores a copy, so this one still has to be freed.
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers all the fields and extensions set above; a
    // change after it would invalidate the certificate.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return false;
    const auto write = [](const fs::path& path, const auto& writer) {
        FILE* file = std::fopen(path.c_str(), "w");
        if (!file) return false;
        const bool ok = writer(file) == 1;
        std::fclose(file);
        return ok;
    };
    // The key is written without a cipher or passphrase, so the server can load it unattended. If
    // the certificate cannot be written, the key is not attempted.
    return write(dir / (name + ".pem"), [&](FILE* f) { return PEM_write_X509(f, cert.get()); }) &&
           write(dir / (name + ".key"),
                 [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

// One https exchange on a fresh connection, trusting only `caFile` and checking the address against
// the certificate; the whole reply, or "" when the connection or the check failed.
std::string HttpsExchange(int port, const fs::path& caFile, const std::string& request)
{
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    // With this mode SSL_connect itself fails when the chain or the address does not check out; a
    // client context's default would let the handshake succeed regardless.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr) != 1) return "";
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // A server that accepts the connection but stays silent ends the handshake or a read after
    // five seconds instead of hanging the test.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        SSL* ssl = SSL_new(context.get());
        // Has to be set before SSL_connect, since the address is compared while the handshake
        // verifies the certificate.
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");
        SSL_set_fd(ssl, fd);
        // The loop below reads until the server closes, so requests passed in carry "Connection:
        // close"; a connection kept alive would hold it until the receive limit.
        if (SSL_connect(ssl) == 1 && SSL_write(ssl, request.data(), static_cast<int>(request.size())) > 0) {
            char buffer[4096];
            int n;
            while ((n = SSL_read(ssl, buffer, sizeof buffer)) > 0) reply.append(buffer, static_cast<size_t>(n));
        }
        // SSL_set_fd leaves the socket with the caller, so freeing the SSL object does not close
        // it and the close below is still needed.
        SSL_free(ssl);
    }
    ::close(fd);
    // A refused handshake leaves entries in OpenSSL's per-thread error queue; emptying it keeps
    // them from being taken for errors of a later exchange.
    ERR_clear_error();
    return reply;
}

class ServerTls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/mahjong-tls-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(MakeCertificate(dir_, "server"));
        // Same subject and address as "server" but another key, so a client trusting this one can
        // only fail on the key, not on the name.
        ASSERT_TRUE(MakeCertificate(dir_, "stranger"));
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ServerTls, ServesHttpsThatClientsCheckAndPointsTheDocumentsAtIt)
{
    ServerProcess server;
    ASSERT_TRUE(server.StartFresh({"--cert", (dir_ / "server.pem").string(), "--key", (dir_ / "server.key").string()}))
        << server.Error();
    const std::string health = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const std::string reply = HttpsExchange(server.Port(), dir_ / "server.pem", health);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
    EXPECT_EQ(reply.substr(reply.size() - 2), "ok");

    // The served configuration sends the game back to the same secure address.
    const std::string config =
        HttpsExchange(server.Port(), dir_ / "server.pem",
                      "GET /config/1.0.3?t=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
                          "\r\nConnection: close\r\n\r\n");
    // Parsing without exceptions turns a body that is not JSON into a discarded value, which fails
    // the is_object check and prints the whole reply.
    const auto body = nlohmann::json::parse(config.substr(config.find("\r\n\r\n") + 4), nullptr, false);
    ASSERT_TRUE(body.is_object()) << config;
    for (const auto& record : body["configs"])
        EXPECT_EQ(record["serverURL"][0]["urls"][0], "https://127.0.0.1:" + std::to_string(server.Port()));

    // A client that does not trust the certificate gets nothing, and plain http is not answered;
    // the server goes on serving.
    EXPECT_EQ(HttpsExchange(server.Port(), dir_ / "stranger.pem", health), "");
    httplib::Client plain("127.0.0.1", server.Port());
    plain.set_read_timeout(2, 0);
    const auto plainReply = plain.Get("/health");
    // Either outcome passes: no reply at all, or a reply with a status other than 200.
    EXPECT_FALSE(plainReply && plainReply->status == 200);
    EXPECT_EQ(HttpsExchange(server.Port(), dir_ / "server.pem", health).rfind("HTTP/1.1 200 OK", 0), 0u);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ServerTls, RefusesToStartWithoutAUsableCertificateAndKey)
{
    const std::string cert = (dir_ / "server.pem").string();
    const std::string key = (dir_ / "server.key").string();
    const std::string otherKey = (dir_ / "stranger.key").string();
    // Each case gives the arguments, the exit status and a text the log must contain. Options that
    // do not fit together exit with 2, files that cannot be used with 1. The third case passes the
    // certificate as the key: well-formed PEM, but with no private key in it.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {"a certificate without its key", {"--cert", cert}, 2, "--cert and --key go together"},
        {"a missing certificate file", {"--cert", cert + ".missing", "--key", key}, 1, ".missing"},
        {"a key that is not a key", {"--cert", cert, "--key", cert}, 1, "private key"},
        {"the key of another certificate", {"--cert", cert, "--key", otherKey}, 1, "does not belong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerProcess server;
        EXPECT_FALSE(server.StartFresh(c.args));
        // The process has already ended by itself, so Stop reports the status it exited with.
        EXPECT_EQ(server.Stop(), c.status);
        EXPECT_NE(server.Log().find(c.says), std::string::npos) << server.Log();
    }
}

}  // namespace
