/*
 * Tests the HTTP transport in two ways. The rules for an address are checked on the plain
 * CurlOptions struct that curlOptionsFor() fills from a request, which needs no network. The
 * refusal of an untrusted certificate is checked with a real transfer against a TLS server that
 * the test runs on its own thread.
 */
#include "engine/platform/CurlTransport.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using engine::CurlOptions;
using engine::HttpRequest;
using namespace std::chrono_literals;

// The two time-outs and the size limit all differ, so a value copied into the wrong curl option
// shows up in the checks.
HttpRequest requestFor(const std::string& url) {
    HttpRequest r;
    r.url = url;
    r.connectTimeout = 1500ms;
    r.totalTimeout = 4000ms;
    r.maxBodyBytes = 2048;
    return r;
}

TEST(CurlTransport, HttpsChecksCertificatesAndStaysOnHttps) {
    CurlOptions o;
    ASSERT_TRUE(engine::curlOptionsFor(requestFor("https://config.example.com/app.json"), o));
    EXPECT_EQ(o.url, "https://config.example.com/app.json");
    EXPECT_TRUE(o.verifyPeer);
    // For libcurl, 2 is the setting that requires the certificate to match the host name.
    EXPECT_EQ(o.verifyHost, 2);
    EXPECT_EQ(o.protocols, "https");
    EXPECT_EQ(o.redirectProtocols, "https");
    EXPECT_TRUE(o.followRedirects);
    EXPECT_GT(o.maxRedirects, 0);
    // Without this, libcurl may use signals for its time-outs, which does not go well with several
    // threads.
    EXPECT_TRUE(o.noSignal);
    EXPECT_TRUE(o.quickExit);
    EXPECT_FALSE(o.progressMeter);
    EXPECT_EQ(o.connectTimeoutMs, 1500);
    EXPECT_EQ(o.totalTimeoutMs, 4000);
    EXPECT_EQ(o.maxFileSize, 2048);
}

TEST(CurlTransport, PlainHttpOnlyToThisMachineAndWithoutRedirects) {
    CurlOptions o;
    ASSERT_TRUE(engine::curlOptionsFor(requestFor("http://127.0.0.1:8080/c"), o));
    EXPECT_EQ(o.protocols, "http");
    EXPECT_FALSE(o.followRedirects);
    EXPECT_TRUE(o.verifyPeer);  // never switched off, even where it has nothing to check

    std::string why;
    EXPECT_FALSE(engine::curlOptionsFor(requestFor("http://config.example.com/c"), o, &why));
    EXPECT_FALSE(why.empty());

    engine::CurlTransport transport;
    std::atomic<bool> cancelled{false};
    auto response = transport.get(requestFor("http://config.example.com/c"), cancelled);
    // Refused, not NetworkError, shows that get() applies the same address rule itself instead of
    // trying to connect.
    EXPECT_EQ(response.outcome, engine::HttpOutcome::Refused);
}

// A real TLS server with a certificate nobody vouches for: the transfer must fail rather than
// read its answer. Needs the openssl tool to make the certificate.
TEST(CurlTransport, RefusesAServerWhoseCertificateIsNotTrusted) {
    testsupport::TempDir dir;
    std::string key = dir.file("key.pem"), cert = dir.file("cert.pem");
    std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0 || !std::filesystem::exists(cert))
        GTEST_SKIP() << "openssl could not make a certificate";

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    // The handler sets this on a server thread; the test reads it only after the server thread has
    // been joined, so a plain bool is enough.
    bool answered = false;
    server.Get("/good", [&](const httplib::Request&, httplib::Response& res) {
        answered = true;
        res.set_content(R"({"UpdatedVersion": 9})", "application/json");
    });
    // Binding comes before the thread starts, so the port is already known when the address is put
    // together.
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (!server.is_running() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);

    engine::CurlTransport transport;
    std::atomic<bool> cancelled{false};
    auto response = transport.get(requestFor("https://127.0.0.1:" + std::to_string(port) + "/good"), cancelled);
    // listen_after_bind() returns only once the server is stopped, so joining first would hang.
    server.stop();
    thread.join();

    EXPECT_EQ(response.outcome, engine::HttpOutcome::NetworkError);
    EXPECT_NE(response.message.find("certificate"), std::string::npos) << response.message;
    EXPECT_TRUE(response.body.empty());
    // The handler never ran: the client gave up in the TLS handshake, before it sent its request.
    EXPECT_FALSE(answered);
}

}  // namespace
