/*
 * Follows RemoteConfigClient from its settings to the answer it gives: fetch() starts a transfer,
 * poll() hands the result to the callback, and the values come from the server, the cache file or
 * the defaults. The RemoteConfigTest cases talk to a real server on this machine and keep their
 * cache in a temporary folder. The RemoteConfigScripted cases put a ScriptedTransport in place of
 * the network to control exactly what a transfer returns and when. Many of them go through
 * fetchAndWait(), which also checks that the callback never runs inside fetch() and runs at most
 * once.
 */
#include "engine/platform/RemoteConfig.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/LocalConfigServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using engine::ConfigOrigin;
using engine::FetchStatus;
using engine::RemoteConfigAnswer;
using engine::RemoteConfigClient;
using engine::RemoteConfigSettings;
using namespace std::chrono_literals;

// Polls like a frame loop until the answer comes, for at most five seconds.
std::optional<RemoteConfigAnswer> fetchAndWait(RemoteConfigClient& client) {
    std::optional<RemoteConfigAnswer> got;
    int calls = 0;
    client.fetch([&](const RemoteConfigAnswer& a) {
        got = a;
        ++calls;
    });
    EXPECT_FALSE(got) << "the answer came inside fetch()";
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (!got && std::chrono::steady_clock::now() < giveUp) {
        client.poll();
        // The callback may have run in the poll just above, and then there is nothing left to
        // sleep for.
        if (!got) std::this_thread::sleep_for(2ms);
    }
    // Further polls after the answer would bring out a completion that is delivered twice.
    for (int i = 0; i < 3; ++i) client.poll();
    EXPECT_LE(calls, 1);
    return got;
}

// Counts by area and level, so warnings from other parts of the engine do not disturb the tests
// that expect an exact number.
int warnings(const engine::log::Capture& capture) {
    int n = 0;
    for (const auto& line : capture.lines())
        if (line.area == "RemoteConfig" && line.level == engine::log::Level::Warn) ++n;
    return n;
}

// GoogleTest builds a new fixture for each test, so each one gets its own server and an empty
// folder, and no cache carries over from one test to the next.
class RemoteConfigTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp() keeps the test body from running against a server that never came
    // up.
    void SetUp() override { ASSERT_TRUE(server.ready()); }

    // The cache path is the same whatever the address path, so a client that fetched "/good"
    // leaves a cache for a later client that asks for a failing path. The 300 ms limit ends
    // "/slow" long before the server's own five seconds are over. The 4096 byte limit lets the
    // 3019 bytes of "/deep" through to the parser but stops the 1 MiB answers.
    RemoteConfigSettings settingsFor(const std::string& path) const {
        RemoteConfigSettings s;
        s.address = server.url(path);
        s.connectTimeout = 300ms;
        s.totalTimeout = 300ms;
        s.maxAnswerBytes = 4096;
        s.cachePath = dir.file("cache/remote-config.json");
        // The server never sends "onlyDefault", so finding it in an answer proves that the
        // defaults lie underneath.
        s.defaults = engine::ConfigValues::fromMap({{"UpdatedVersion", 0.0}, {"onlyDefault", std::string("d")}});
        return s;
    }

    // Leaves a cache file holding the "/good" answer. The client is gone on return, so a later
    // client can know these values only from the file.
    void primeCache() {
        RemoteConfigClient client(settingsFor("/good"));
        auto a = fetchAndWait(client);
        ASSERT_TRUE(a);
        ASSERT_EQ(a->origin, ConfigOrigin::Remote);
    }

    testsupport::LocalConfigServer server;
    testsupport::TempDir dir;
};

TEST_F(RemoteConfigTest, GoodAnswerIsRemoteTypedAndCached) {
    RemoteConfigClient client(settingsFor("/good"));
    auto a = fetchAndWait(client);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->origin, ConfigOrigin::Remote);
    EXPECT_EQ(a->status, FetchStatus::Ok);
    EXPECT_TRUE(a->failure.empty());
    EXPECT_EQ(a->values.getNumber("UpdatedVersion"), 1.5);
    EXPECT_EQ(a->values.getString("title"), "Update");
    EXPECT_EQ(a->values.getBool("enabled"), true);
    EXPECT_EQ(a->values.getDecimal("asText"), 2.5);
    EXPECT_EQ(a->values.getString("onlyDefault"), "d");
    // The server sends the word "soon" here and there is no default for the key, so the number is
    // absent.
    EXPECT_FALSE(a->values.getNumber("wrongType"));
    EXPECT_FALSE(a->values.getBool("UpdatedVersion"));
    ASSERT_TRUE(client.lastAnswer());
    EXPECT_EQ(client.lastAnswer()->origin, ConfigOrigin::Remote);

    // The cache holds the answer itself, and no temporary file is left beside it.
    std::ifstream cached(dir.file("cache/remote-config.json"));
    ASSERT_TRUE(cached);
    std::string text((std::istreambuf_iterator<char>(cached)), std::istreambuf_iterator<char>());
    auto values = engine::ConfigValues::parse(text);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->getNumber("UpdatedVersion"), 1.5);
    // Defaults saved with the answer would later hide changed in-app defaults, because cached
    // values lie on top of them.
    EXPECT_FALSE(values->has("onlyDefault"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.file("cache"))) ++files;
    EXPECT_EQ(files, 1);
}

// One failing path, the status it must lead to and a piece of text the log must contain. The path
// also supplies the test's name.
struct FailureCase {
    const char* path;
    FetchStatus status;
    const char* logFragment;
};

class RemoteConfigFailure : public RemoteConfigTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failing fetch falls back to the defaults with no cache, and to the cache once a good
// answer was seen, with one warning naming the address and what went wrong.
TEST_P(RemoteConfigFailure, FallsBackToDefaultsThenToCache) {
    const FailureCase& c = GetParam();
    // The order matters: both rounds share one folder, and once primeCache() has run, the case
    // without a cache can no longer be tested.
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "with a cache" : "without a cache");
        if (cached) primeCache();
        // Starts after primeCache(), so the log and the count of warnings cover the failing fetch
        // alone.
        engine::log::Capture capture;
        RemoteConfigClient client(settingsFor(c.path));
        auto a = fetchAndWait(client);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->status, c.status) << engine::toString(a->status) << ": " << a->failure;
        EXPECT_EQ(a->origin, cached ? ConfigOrigin::Cache : ConfigOrigin::Defaults);
        // 1.5 is what "/good" put into the cache and 0.0 is the default, so the number confirms
        // the origin independently.
        EXPECT_EQ(a->values.getNumber("UpdatedVersion"), cached ? 1.5 : 0.0);
        EXPECT_EQ(warnings(capture), 1);
        EXPECT_TRUE(capture.contains(server.url(c.path))) << "the line names the address";
        EXPECT_TRUE(capture.contains(c.logFragment));
        EXPECT_TRUE(capture.contains(cached ? "using the cached settings" : "using the in-app defaults"));
    }
}

// "/redirect" ends as status 302 because redirects are not followed over plain http, and
// "/missing" gets 404 because the server has no handler for it. "/deep" is well-formed JSON and
// fails only on its nesting.
INSTANTIATE_TEST_SUITE_P(Answers, RemoteConfigFailure,
                         ::testing::Values(FailureCase{"/malformed", FetchStatus::Malformed, "not valid JSON"},
                                           FailureCase{"/deep", FetchStatus::Malformed, "nested deeper than 32 levels"},
                                           FailureCase{"/array", FetchStatus::NotAnObject, "array, not an object"},
                                           FailureCase{"/huge", FetchStatus::TooLarge, "larger than 4096 bytes"},
                                           FailureCase{"/huge-chunked", FetchStatus::TooLarge,
                                                       "larger than 4096 bytes"},
                                           FailureCase{"/error500", FetchStatus::HttpError, "HTTP status 500"},
                                           FailureCase{"/redirect", FetchStatus::HttpError, "HTTP status 302"},
                                           FailureCase{"/slow", FetchStatus::TimedOut, "timed out"},
                                           FailureCase{"/missing", FetchStatus::HttpError, "HTTP status 404"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // leading slash is skipped and hyphens are dropped: "/huge-chunked"
                             // becomes "hugechunked".
                             std::string name = info.param.path + 1;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(RemoteConfigTest, ServerDownAfterAGoodFetchGivesTheCache) {
    primeCache();
    // The port number is kept after the stop, so the address stays the same but nothing listens
    // there any more.
    server.stop();
    engine::log::Capture capture;
    RemoteConfigClient client(settingsFor("/good"));
    auto a = fetchAndWait(client);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->origin, ConfigOrigin::Cache);
    EXPECT_EQ(a->status, FetchStatus::NetworkError);
    EXPECT_EQ(a->values.getNumber("UpdatedVersion"), 1.5);
    // The cache file holds no defaults, so the client must lay the cached values over its own.
    EXPECT_EQ(a->values.getString("onlyDefault"), "d");
    EXPECT_EQ(warnings(capture), 1);
}

TEST_F(RemoteConfigTest, DamagedCacheIsIgnoredWithAWarning) {
    auto settings = settingsFor("/error500");
    // An ofstream does not create missing folders, and here no earlier fetch has made this one.
    std::filesystem::create_directories(dir.file("cache"));
    // The closing brace is missing. The 9 must not get through, and the failing "/error500" is
    // what makes the client turn to the cache at all.
    std::ofstream(settings.cachePath) << "{\"UpdatedVersion\": 9";
    engine::log::Capture capture;
    RemoteConfigClient client(settings);
    auto a = fetchAndWait(client);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->origin, ConfigOrigin::Defaults);
    EXPECT_EQ(a->values.getNumber("UpdatedVersion"), 0.0);
    EXPECT_TRUE(capture.contains("ignoring the cache file " + settings.cachePath));
}

TEST_F(RemoteConfigTest, NoAddressGivesDefaultsWithoutNetwork) {
    auto settings = settingsFor("/good");
    settings.address.clear();
    engine::log::Capture capture;
    RemoteConfigClient client(settings);
    auto a = fetchAndWait(client);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->origin, ConfigOrigin::Defaults);
    EXPECT_EQ(a->status, FetchStatus::NoAddress);
    EXPECT_EQ(a->values.getNumber("UpdatedVersion"), 0.0);
    // Having no address is an accepted setup and not a failure, so it must not warn at every
    // start.
    EXPECT_EQ(warnings(capture), 0);
    EXPECT_FALSE(std::filesystem::exists(settings.cachePath));
}

TEST_F(RemoteConfigTest, RefusedAddressIsNeverFetched) {
    auto settings = settingsFor("/good");
    // The scheme alone rules this address out; the status would be a network error if a connection
    // had been tried.
    settings.address = "ftp://127.0.0.1:1/config";
    engine::log::Capture capture;
    RemoteConfigClient client(settings);
    auto a = fetchAndWait(client);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, FetchStatus::RefusedAddress);
    EXPECT_EQ(a->origin, ConfigOrigin::Defaults);
    EXPECT_TRUE(capture.contains("not allowed"));
}

TEST_F(RemoteConfigTest, CompletionRunsOnTheMainThreadOnlyInPoll) {
    RemoteConfigClient client(settingsFor("/good"));
    int calls = 0;
    // A default-made id stands for no thread, so the comparison below can hold only if the
    // callback stored its own.
    std::thread::id caller;
    client.fetch([&](const RemoteConfigAnswer&) {
        ++calls;
        caller = std::this_thread::get_id();
    });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(client.busy());
    // Even an answer that is already there waits for the next frame's poll.
    client.poll();
    EXPECT_EQ(calls, 0);
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (calls == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(2ms);
        client.poll();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    // The client is free again once the answer has been handed over.
    EXPECT_FALSE(client.busy());
}

TEST_F(RemoteConfigTest, DestroyedMidFetchNeitherCallsBackNorWaitsForTheNetwork) {
    auto settings = settingsFor("/slow");
    // Longer than the server's five-second hold, so the time-out cannot be what ends the transfer.
    // A destructor that waited would have to sit until the server answered, and slowFinished()
    // would then be true.
    settings.totalTimeout = 30s;
    bool called = false;
    {
        // The inner scope destroys the client while its request is still held by the server; the
        // flag lives outside so it can be checked afterwards.
        RemoteConfigClient client(settings);
        client.fetch([&](const RemoteConfigAnswer&) { called = true; });
        auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (!server.slowStarted() && std::chrono::steady_clock::now() < giveUp) {
            client.poll();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(server.slowStarted());
    }
    EXPECT_FALSE(called);
    // The server still holds its answer back: the destructor did not wait for the transfer.
    EXPECT_FALSE(server.slowFinished());
}

TEST_F(RemoteConfigTest, CancelledFetchNeverCallsBack) {
    auto settings = settingsFor("/slow");
    settings.totalTimeout = 30s;
    RemoteConfigClient client(settings);
    int calls = 0;
    client.fetch([&](const RemoteConfigAnswer&) { ++calls; });
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (!server.slowStarted() && std::chrono::steady_clock::now() < giveUp) {
        client.poll();
        std::this_thread::sleep_for(2ms);
    }
    // Cancelling takes effect at once for the caller: busy() is false straight away, whatever the
    // transfer is still doing.
    client.cancel();
    EXPECT_FALSE(client.busy());
    // About 40 ms of further polling gives a late result the chance to reach the callback by
    // mistake.
    for (int i = 0; i < 20; ++i) {
        client.poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(calls, 0);
    // A cancelled fetch is not recorded as an answer either.
    EXPECT_FALSE(client.lastAnswer());
}

// With a scripted transport in place of the network.

class ScriptedTransport : public engine::HttpTransport {
public:
    using Script = std::function<engine::HttpResponse(const engine::HttpRequest&, const std::atomic<bool>&)>;
    explicit ScriptedTransport(Script script) : script_(std::move(script)) {}
    // Notes the request, then lets the script decide the response. The lock covers only the list,
    // because a script may block for seconds and a second transfer must be able to get in
    // meanwhile.
    engine::HttpResponse get(const engine::HttpRequest& request, const std::atomic<bool>& cancelled) override {
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
        }
        return script_(request, cancelled);
    }
    // Guards the list against transfers that overlap. The tests read it without the lock, but only
    // after the answer has come and with no other fetch started.
    std::mutex mutex;
    std::vector<engine::HttpRequest> requests;

private:
    Script script_;
};

// Completed means only that the transfer went through; the status and the body are still for the
// client to judge.
engine::HttpResponse answer(std::string body, long status = 200) {
    engine::HttpResponse r;
    r.outcome = engine::HttpOutcome::Completed;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// The address is https because plain http is refused for other machines; with a scripted transport
// nobody contacts it. The two time-outs differ so that a swap would be noticed, and the limit of
// 100 bytes is small enough to exceed with a short body.
RemoteConfigSettings scriptedSettings() {
    RemoteConfigSettings s;
    s.address = "https://config.example.com/app.json";
    s.connectTimeout = 1234ms;
    s.totalTimeout = 5678ms;
    s.maxAnswerBytes = 100;
    s.userAgent = "tanker-haul/1.4";
    return s;
}

TEST(RemoteConfigScripted, RequestCarriesTheSettings) {
    auto transport = std::make_unique<ScriptedTransport>(
        [](const engine::HttpRequest&, const std::atomic<bool>&) { return answer(R"({"UpdatedVersion": 1.5})"); });
    // Taken before the move, since the client owns the transport afterwards; the pointer is good
    // only while the client lives.
    ScriptedTransport* seen = transport.get();
    RemoteConfigClient client(scriptedSettings(), std::move(transport));
    auto a = fetchAndWait(client);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->origin, ConfigOrigin::Remote);
    ASSERT_EQ(seen->requests.size(), 1u);
    const engine::HttpRequest& r = seen->requests.front();
    EXPECT_EQ(r.url, "https://config.example.com/app.json");
    EXPECT_EQ(r.connectTimeout, 1234ms);
    EXPECT_EQ(r.totalTimeout, 5678ms);
    EXPECT_EQ(r.maxBodyBytes, 100u);
    EXPECT_EQ(r.userAgent, "tanker-haul/1.4");
}

TEST(RemoteConfigScripted, ZeroTimeOutsDoNotMeanWaitingForEver) {
    auto transport = std::make_unique<ScriptedTransport>([](const auto&, const auto&) { return answer("{}"); });
    ScriptedTransport* seen = transport.get();
    auto settings = scriptedSettings();
    // curl takes a total time-out of 0 as no limit, so the client must replace zero and negative
    // values with the defaults of HttpRequest.
    settings.connectTimeout = 0ms;
    settings.totalTimeout = -5ms;
    RemoteConfigClient client(settings, std::move(transport));
    ASSERT_TRUE(fetchAndWait(client));
    ASSERT_EQ(seen->requests.size(), 1u);
    EXPECT_EQ(seen->requests[0].connectTimeout, engine::HttpRequest{}.connectTimeout);
    EXPECT_EQ(seen->requests[0].totalTimeout, engine::HttpRequest{}.totalTimeout);
}

TEST(RemoteConfigScripted, CallbackMayDestroyTheClient) {
    auto client = std::make_unique<RemoteConfigClient>(
        scriptedSettings(), std::make_unique<ScriptedTransport>([](const auto&, const auto&) { return answer("{}"); }));
    bool called = false;
    // The callback destroys the client while its poll() is still on the stack, so poll() must not
    // touch any member after calling it. The loop below checks the pointer before each poll for
    // the same reason.
    client->fetch([&](const RemoteConfigAnswer&) {
        called = true;
        client.reset();
    });
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (client && std::chrono::steady_clock::now() < giveUp) {
        client->poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(called);
}

// A transport that does not keep to the limit must not get a large answer through.
TEST(RemoteConfigScripted, OversizedAnswerIsRejectedWhateverTheTransportDoes) {
    RemoteConfigClient client(scriptedSettings(), std::make_unique<ScriptedTransport>([](const auto&, const auto&) {
                                  // 200 letters and 15 bytes around them make 215, over the limit
                                  // of 100. The transport reports success, so the client has to
                                  // measure the body itself.
                                  return answer(R"({"padding": ")" + std::string(200, 'x') + R"("})");
                              }));
    auto a = fetchAndWait(client);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, FetchStatus::TooLarge);
    EXPECT_EQ(a->origin, ConfigOrigin::Defaults);
}

TEST(RemoteConfigScripted, NewerFetchReplacesARunningOne) {
    // Declared before the client, so it outlives the client and the transport whose script counts
    // with it.
    std::atomic<int> calls{0};
    // The first transfer hangs until it is cancelled; the second answers at once.
    RemoteConfigClient client(scriptedSettings(),
                              std::make_unique<ScriptedTransport>([&](const auto&, const std::atomic<bool>& cancelled) {
                                  // The atomic increment lets exactly one call see 0, so only the
                                  // first transfer hangs even if the two overlap.
                                  if (calls++ == 0) {
                                      auto giveUp = std::chrono::steady_clock::now() + 5s;
                                      while (!cancelled && std::chrono::steady_clock::now() < giveUp)
                                          std::this_thread::sleep_for(1ms);
                                      engine::HttpResponse r;
                                      r.outcome = engine::HttpOutcome::Cancelled;
                                      return r;
                                  }
                                  return answer(R"({"UpdatedVersion": 2})");
                              }));
    int firstCalls = 0;
    client.fetch([&](const RemoteConfigAnswer&) { ++firstCalls; });
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    // Waits until the first transfer is inside the script. Otherwise the second fetch could be the
    // one to see 0, and it would hang with nobody to cancel it.
    while (calls == 0 && std::chrono::steady_clock::now() < giveUp) {
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    auto a = fetchAndWait(client);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->values.getNumber("UpdatedVersion"), 2.0);
    // The replaced fetch is dropped without a word to its callback.
    EXPECT_EQ(firstCalls, 0);
}

TEST(RemoteConfigScripted, CallbackMayStartTheNextFetch) {
    std::atomic<int> served{0};
    RemoteConfigClient client(scriptedSettings(), std::make_unique<ScriptedTransport>([&](const auto&, const auto&) {
                                  return answer(R"({"round": )" + std::to_string(++served) + "}");
                              }));
    std::vector<double> rounds;
    // The second fetch starts inside the poll() that delivers the first, so poll() must have
    // finished with the old fetch before the callback and must not clear the new one after it.
    client.fetch([&](const RemoteConfigAnswer& first) {
        // -1 stands for a missing number, so a fetch that fell back to defaults would show up in
        // the list.
        rounds.push_back(first.values.getNumber("round").value_or(-1));
        client.fetch(
            [&](const RemoteConfigAnswer& second) { rounds.push_back(second.values.getNumber("round").value_or(-1)); });
    });
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (rounds.size() < 2 && std::chrono::steady_clock::now() < giveUp) {
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    // The script numbers its answers from 1, so this proves two separate transfers, delivered in
    // order.
    EXPECT_EQ(rounds, (std::vector<double>{1, 2}));
}

}  // namespace
