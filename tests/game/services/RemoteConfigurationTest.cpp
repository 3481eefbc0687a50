/*
 * Drives the update check from end to end: a small HTTP server on the loopback address publishes a
 * version, and a world with a scripted message box and a recording URL opener shows what came of
 * it. The server answers on its own thread, while the world moves only when a test steps it, so
 * each test sets the body first, then builds an UpdateCheck and steps frames until the answer is
 * in. Results are read from the box, the opener, the captured log and the component's
 * updateVersion.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UrlOpener.h"
#include "game/data/GameContext.h"
#include "game/services/AppSettings.h"
#include "game/services/PlatformServices.h"
#include "game/services/PopupView.h"
#include "game/services/ZQRemoteConfiguration.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace game;

namespace {

// Serves whatever body the test sets, after an optional hold.
class VersionServer {
public:
    VersionServer() {
        // The handler waits before it takes the lock, so answer() can still change the body during
        // a hold and the reply carries the body as it is when the hold ends.
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            while (hold_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard lock(mutex_);
            res.set_content(body_, "application/json");
        });
        // Binding comes before the thread starts, so url() has its port as soon as the constructor
        // returns, and a free port lets several servers run at once. The wait for is_running()
        // matters to the destructor too: a stop() that came before listening began would have
        // nothing to stop, and the join would hang.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~VersionServer() {
        // The hold is lifted first, because a handler still spinning on it would keep the
        // listening thread from finishing and join() would never return.
        hold_ = false;
        server_.stop();
        thread_.join();
    }
    void answer(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    void hold(bool on) { hold_ = on; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::string body_ = "{}";
    // Atomic because the test's thread writes it while a handler polls it without the mutex.
    std::atomic<bool> hold_{false};
};

struct UpdateCheck {
    testsupport::TempDir dir;
    engine::World world;
    // Borrowed from the world, which is a member here, so they are good for as long as this struct
    // lives.
    engine::ScriptedMessageBox* box = nullptr;
    engine::RecordingUrlOpener* opener = nullptr;
    ZQRemoteConfiguration* config = nullptr;

    UpdateCheck(const std::string& appVersion, const std::string& address, const std::filesystem::path& dataDir) {
        auto ctx = std::make_shared<GameContext>();
        ctx->contentDir = testsupport::sourceDir() / "content";
        ctx->dataDir = dataDir;
        world.setService<GameContext>(ctx);
        auto settings = std::make_shared<AppSettings>();
        settings->version = appVersion;
        settings->identifier = "org.example.tanker";
        settings->storeAppDetailsAddress = "https://store.example.org/details?id=";
        settings->remoteConfigAddress = address;
        // Both limits lie well under the five seconds settle() allows, so a fetch that fails does
        // so before the waiting ends.
        settings->remoteTotalTimeout = std::chrono::milliseconds(1500);
        settings->remoteConnectTimeout = std::chrono::milliseconds(500);
        world.setService<AppSettings>(settings);
        // The casts below are unchecked and rely on the true passed here, which has to install the
        // scripted box and the recording opener.
        InstallPlatformServices(world, true);
        box = static_cast<engine::ScriptedMessageBox*>(world.service<engine::MessageBoxService>());
        opener = static_cast<engine::RecordingUrlOpener*>(world.service<engine::UrlOpener>());
        auto& o = world.createObject("RemoteConfiguration");
        world.instantiate([&](engine::World&) {
            o.addComponent<PopupView>();
            config = &o.addComponent<ZQRemoteConfiguration>();
        });
    }

    // Frames until the fetch has been answered and handled (or a bounded wait runs out).
    void settle() {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < giveUp) {
            world.step(1.0f / 60.0f);
            const auto* client = config->client();
            // An answer alone is not enough: the client must also be idle. If that never happens
            // the loop still ends, and the caller's expectations fail instead of the run hanging.
            if (client && client->lastAnswer() && !client->busy()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more frame, so that work left for the frame after the answer is done before the
        // caller looks.
        world.step(1.0f / 60.0f);
    }
};

}  // namespace

TEST(RemoteConfiguration, ComparesVersionsAsDecimalNumbers) {
    struct Case {
        const char* app;
        const char* remote;
        bool prompt;
    };
    VersionServer server;
    // Versions are plain decimals, not dotted parts: "1.10" reads as 1.1, below 1.9, so it
    // prompts. "1.0.3" is no decimal and counts as 0, below 0.5, so it prompts as well. Quoted
    // numbers are accepted, but 1e300 and 1e39 exceed a float's range and never prompt.
    for (const Case& c :
         {Case{"1.4", "1.5", true}, Case{"1.5", "1.5", false}, Case{"1.10", "1.9", true}, Case{"1.0.3", "0.5", true},
          Case{"1.0", "\"2.0\"", true}, Case{"1.0", "\"soon\"", false}, Case{"1.0", "null", false},
          Case{"1.0", "1e300", false}, Case{"1.0", "\"1e39\"", false}, Case{"1.0", "true", false}}) {
        // The remote text is pasted in as raw JSON, so the quotes inside a case decide whether a
        // string or a number is published.
        server.answer(std::string(R"({"UpdatedVersion": )") + c.remote + "}");
        UpdateCheck run(c.app, server.url(), {});
        run.settle();
        EXPECT_EQ(run.box->isOpen(), c.prompt) << c.app << " vs " << c.remote;
    }
}

TEST(RemoteConfiguration, UpdateButtonLogsAndOpensTheStorePage) {
    VersionServer server;
    server.answer(R"({"UpdatedVersion": 1.5})");
    UpdateCheck run("1.4", server.url(), {});
    run.settle();
    ASSERT_TRUE(run.box->isOpen());
    ASSERT_EQ(run.box->asked().size(), 1u);
    EXPECT_EQ(run.box->asked()[0].title, "Update App!");
    EXPECT_EQ(run.box->asked()[0].message, "A new version is available!");
    EXPECT_EQ(run.box->asked()[0].buttons, std::vector<std::string>{"Update"});
    EXPECT_FLOAT_EQ(run.config->updateVersion, 1.5f);
    // Capturing starts after the prompt is up, so the message found can only come from the press.
    engine::log::Capture cap;
    run.box->press(0);
    run.world.step(1.0f / 60.0f);
    EXPECT_TRUE(cap.contains("Ok button Clicked"));
    EXPECT_EQ(run.opener->opened(),
              std::vector<std::string>{"https://store.example.org/details?id=org.example.tanker"});
}

TEST(RemoteConfiguration, ACachedAnswerNeverPrompts) {
    testsupport::TempDir data;
    {
        VersionServer server;
        server.answer(R"({"UpdatedVersion": 2.0})");
        // Version 3.0 is above the published 2.0, so this run stores the answer without a prompt.
        UpdateCheck first("3.0", server.url(), data.path());  // fills the cache, no prompt
        first.settle();
        EXPECT_FALSE(first.box->isOpen());
    }
    // Version 1.0 is below the cached 2.0, so the same answer fetched fresh would open the box.
    UpdateCheck second("1.0", "http://127.0.0.1:1/config", data.path());  // nobody listens there
    second.settle();
    EXPECT_FALSE(second.box->isOpen());
}

TEST(RemoteConfiguration, NoAddressMeansDefaultsAndNoPrompt) {
    UpdateCheck run("1.0", "", {});
    run.settle();
    EXPECT_FALSE(run.box->isOpen());
    EXPECT_FLOAT_EQ(run.config->updateVersion, 0.0f);
}

TEST(RemoteConfiguration, AnAnswerArrivingAfterSwitchOffIsDropped) {
    VersionServer server;
    server.answer(R"({"UpdatedVersion": 9.0})");
    server.hold(true);
    UpdateCheck run("1.0", server.url(), {});
    // One frame sends the request, and the hold keeps it unanswered while the object is switched
    // off.
    run.world.step(1.0f / 60.0f);
    engine::log::Capture cap;
    run.config->object().setActive(false);
    EXPECT_TRUE(cap.contains("their answer is dropped"));
    server.hold(false);
    // At least 150 ms of frames, time for the late 9.0 to arrive and, were it not dropped, to
    // prompt.
    for (int i = 0; i < 30; ++i) {
        run.world.step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(run.box->isOpen());
}

TEST(RemoteConfiguration, APublishedVersionThatIsNoNumberIsLoggedAndReadsAsZero) {
    VersionServer server;
    for (const char* remote : {"\"soon\"", "true", "1e300"}) {
        server.answer(std::string(R"({"UpdatedVersion": )") + remote + "}");
        // Set up before the world, so that nothing logged from its creation onwards is missed.
        engine::log::Capture cap;
        UpdateCheck run("1.0", server.url(), {});
        run.settle();
        EXPECT_TRUE(cap.contains("UpdatedVersion is not a finite decimal number")) << remote;
        EXPECT_FLOAT_EQ(run.config->updateVersion, 0.0f);
    }
    server.answer("{}");  // simply absent: reads as 0 without a word
    engine::log::Capture cap;
    UpdateCheck run("1.0", server.url(), {});
    run.settle();
    EXPECT_FALSE(cap.contains("UpdatedVersion"));
}

TEST(RemoteConfiguration, AppVersionThatIsNotOneDecimalNumberCountsAsZero) {
    EXPECT_FLOAT_EQ(ZQRemoteConfiguration::AppVersionNumber("1.10"), 1.1f);
    // Not cut down to 1.0: text that does not read as one number as a whole gives 0, which any
    // positive published version exceeds.
    EXPECT_FLOAT_EQ(ZQRemoteConfiguration::AppVersionNumber("1.0.3"), 0.0f);
    EXPECT_FLOAT_EQ(ZQRemoteConfiguration::AppVersionNumber(""), 0.0f);
    EXPECT_FLOAT_EQ(ZQRemoteConfiguration::AppVersionNumber("2"), 2.0f);
    EXPECT_FLOAT_EQ(ZQRemoteConfiguration::AppVersionNumber("1e39"), 0.0f);  // past a float's range
}
