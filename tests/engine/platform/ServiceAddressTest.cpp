#include "engine/platform/ServiceAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceAddress, AllowsHttpsAndPlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
        bool secure;
    };
    const Case cases[] = {
        {"https://config.example.com/app.json", true, true},
        {"HTTPS://config.example.com/", true, true},
        {"http://127.0.0.1:8080/config", true, false},
        {"http://localhost/config", true, false},
        {"http://[::1]:9000/", true, false},
        {"http://config.example.com/app.json", false, false},
        {"http://127.0.0.1@config.example.com/", false, false},  // the host is what follows '@'
        {"ftp://config.example.com/app.json", false, false},
        {"file:///etc/passwd", false, false},
        {"config.example.com/app.json", false, false},
        {"not an address", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto check = engine::checkServiceAddress(c.url);
        EXPECT_EQ(check.allowed, c.allowed);
        EXPECT_EQ(check.secure, c.secure);
        EXPECT_EQ(check.reason.empty(), c.allowed);
    }
}

TEST(ServiceAddress, DisplayLeavesOutCredentialsAndQuery) {
    auto check = engine::checkServiceAddress("https://user:secret@config.example.com:8443/v1/app?key=abc#top");
    EXPECT_EQ(check.display, "https://config.example.com:8443/v1/app");
}

}  // namespace
