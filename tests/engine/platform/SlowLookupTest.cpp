// A name lookup that hangs must not hold up whoever cancels the fetch: a scene change or
// quitting destroys the client at once. This binary stands in its own getaddrinfo for one host
// name, which stays in the lookup until the test lets it go; every other name is looked up as
// usual.

#include "engine/platform/RemoteConfig.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kSlowHost = "config.slow-lookup.test";

struct SlowLookup {
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    int started = 0;  // lookups of the slow host ever begun, so a repeated run sees its own
    bool released = false;
};

SlowLookup& slow() {
    static SlowLookup s;
    return s;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
    if (node && std::strcmp(node, kSlowHost) == 0) {
        SlowLookup& s = slow();
        std::unique_lock lock(s.mutex);
        ++s.inside;
        ++s.started;
        s.changed.notify_all();
        // A resolver that takes a minute, unless the test ends it first.
        s.changed.wait_for(lock, std::chrono::seconds(60), [&] { return s.released; });
        --s.inside;
        s.changed.notify_all();
        return EAI_NONAME;
    }
    using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, res) : EAI_FAIL;
}

namespace {

using namespace std::chrono_literals;

TEST(RemoteConfigSlowLookup, DestroyingTheClientDoesNotWaitForAHangingLookup) {
    engine::RemoteConfigSettings settings;
    settings.address = std::string("https://") + kSlowHost + "/app.json";
    settings.connectTimeout = 30s;
    settings.totalTimeout = 30s;
    settings.maxAnswerBytes = 4096;

    // Each run holds its own lookup: the release of an earlier run in this process is undone.
    SlowLookup& s = slow();
    int startedBefore = 0;
    {
        std::unique_lock lock(s.mutex);
        ASSERT_TRUE(s.changed.wait_for(lock, 10s, [&] { return s.inside == 0; }));
        s.released = false;
        startedBefore = s.started;
    }
    auto client = std::make_unique<engine::RemoteConfigClient>(settings);
    bool called = false;
    client->fetch([&](const engine::RemoteConfigAnswer&) { called = true; });
    {
        std::unique_lock lock(s.mutex);
        ASSERT_TRUE(s.changed.wait_for(lock, 10s, [&] { return s.started > startedBefore && s.inside > 0; }))
            << "the lookup never started";
    }

    auto before = std::chrono::steady_clock::now();
    client.reset();
    auto took = std::chrono::steady_clock::now() - before;
    // Not a speed figure: without the quick exit this waits the lookup's whole minute.
    EXPECT_LT(took, 20s);
    EXPECT_FALSE(called);

    // Let the abandoned lookup end so its thread tidies up before the binary exits.
    std::unique_lock lock(s.mutex);
    s.released = true;
    s.changed.notify_all();
    s.changed.wait_for(lock, 10s, [&] { return s.inside == 0; });
    lock.unlock();
    std::this_thread::sleep_for(100ms);
}

}  // namespace
