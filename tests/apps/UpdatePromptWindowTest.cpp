// The update prompt in the real window: it is the game's own pop-up, drawn over the menu, and the
// frames go on under it (a native box would stop the loop until answered).

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

TEST(UpdatePromptWindow, IsDrawnByTheGameWhileFramesGoOn) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    httplib::Server server;
    server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"UpdatedVersion": 99.5})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    testsupport::TempDir d;
    const auto content = d.path() / "content";
    std::filesystem::copy(testsupport::sourceDir() / "content", content, std::filesystem::copy_options::recursive);
    nlohmann::json settings;
    std::ifstream(content / "settings.json") >> settings;
    settings["remoteConfig"]["address"] = "http://127.0.0.1:" + std::to_string(port) + "/config";
    std::ofstream(content / "settings.json") << settings.dump(2);

    const std::string shot = d.file("prompt.png");
    // Software GL keeps allocations of its own until exit; leak reports about them are not ours.
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 timeout 120 ") + TANKER_BINARY +
                            " --frames 60 --data-dir " + d.file("data") + " --content " + content.string() +
                            " --screenshot " + shot + " --log " + d.file("game.log") + " > " + d.file("out.log") +
                            " 2>&1";
    const int status = std::system(cmd.c_str());
    server.stop();
    serving.join();
    ASSERT_EQ(status, 0) << "the run did not end by itself after its frames";

    std::stringstream log;
    log << std::ifstream(d.file("game.log")).rdbuf();
    EXPECT_NE(log.str().find("fetched 1 settings"), std::string::npos) << log.str();

    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot was written";
    // Just inside the panel's left edge, halfway down: the pop-up's own cream colour.
    const int x = w / 2 - static_cast<int>(h * 0.95f / 2) + 12, y = h / 2;
    const unsigned char* p = pixels + 3 * (y * w + x);
    EXPECT_GT(p[0], 235);
    EXPECT_GT(p[1], 235);
    EXPECT_GT(p[2], 225);
    stbi_image_free(pixels);
}

}  // namespace
