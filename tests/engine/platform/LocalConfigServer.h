/*
 * Runs an HTTP server on a background thread for as long as a LocalConfigServer object lives. The
 * constructor registers the handlers, binds the port, starts the thread and waits up to five
 * seconds for it to run, so a test should check ready() before using url(). Three atomic flags
 * link the test thread with the "/slow" handler: two report its progress and one lets it finish.
 * stop() may be called early to play a server that went down, and the destructor calls it again.
 */
#pragma once
// A settings server on 127.0.0.1 for the remote configuration tests, on a port the system picks.
// Each path answers in one way the client must cope with.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class LocalConfigServer {
public:
    // Holds a number, a string, a bool, a number written as text and a word under "wrongType", so
    // one answer serves the checks of the different getters.
    static constexpr const char* kGood = R"({"UpdatedVersion": 1.5, "title": "Update", "enabled": true,)"
                                         R"( "asText": "2.5", "wrongType": "soon"})";

    LocalConfigServer() {
        server_.Get("/good", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kGood, "application/json");
        });
        server_.Get("/other", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"UpdatedVersion": 2})", "application/json");
        });
        server_.Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"UpdatedVersion": 1.5,)", "application/json");
        });
        // Far deeper than any settings document, yet small enough to pass the size limit.
        server_.Get("/deep", [](const httplib::Request&, httplib::Response& res) {
            // 3000 brackets and 19 other bytes make 3019, under the 4096 the tests allow, so the
            // depth is what must get it refused.
            res.set_content("{\"UpdatedVersion\":" + std::string(1500, '[') + std::string(1500, ']') + "}",
                            "application/json");
        });
        server_.Get("/array", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[1.5]", "application/json");
        });
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(hugeAnswer(), "application/json");
        });
        // No length announced: only counting the bytes as they come can stop this one.
        server_.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                static const std::string piece(16 * 1024, ' ');
                // offset counts the bytes already sent, so the stream ends after 64 pieces of 16
                // KiB.
                if (offset >= 1024 * 1024) {
                    sink.done();
                    return true;
                }
                return sink.write(piece.data(), piece.size());
            });
        });
        server_.Get("/error500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            // The body is a good one, so only the status can make the client turn it down.
            res.set_content(kGood, "application/json");
        });
        // The target answers properly, so a client that followed the redirect would show up as a
        // success.
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/good"); });
        // Holds the answer back until the test lets it go (or five seconds pass).
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Set before the wait, so a test can tell that a request is in flight and act in the
            // middle of it.
            slowStarted_ = true;
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!release_ && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(kGood, "application/json");
            slowFinished_ = true;
        });

        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LocalConfigServer() { stop(); }

    void stop() {
        // Must come before the join: a "/slow" handler still waiting would otherwise hold up the
        // shutdown for the rest of its five seconds.
        release_ = true;
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool ready() const { return port_ > 0 && server_.is_running(); }
    bool slowStarted() const { return slowStarted_; }
    bool slowFinished() const { return slowFinished_; }

    // Valid JSON of just over 1 MiB, so its size is the only reason to refuse it.
    static std::string hugeAnswer() {
        std::string big = R"({"padding": ")" + std::string(1024 * 1024, 'x') + R"("})";
        return big;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> release_{false};
    std::atomic<bool> slowStarted_{false};
    std::atomic<bool> slowFinished_{false};
};

}  // namespace testsupport
