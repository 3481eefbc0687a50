#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlOpener, OpensWebAddressesAndListedSchemesOnly) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.tanker", true},
        {"http://example.com/privacy", true},
        {"HTTPS://example.com", true},
        {"market://details?id=com.example.tanker", true},
        {"MARKET://details?id=x", true},
        {"itms-apps://apps.example.com/app/id1", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:/example.com", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nline", false},
        {"example.com", false},
        {"", false},
    };
    engine::RecordingUrlOpener opener({"Market"});
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::log::Capture capture;
        EXPECT_EQ(opener.open(c.url), c.opens);
        EXPECT_EQ(capture.contains("refused"), !c.opens);
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(opener.opened(), expected);
}

TEST(UrlOpener, RefusalLogLineHasNoControlCharacters) {
    engine::log::Capture capture;
    engine::RecordingUrlOpener opener;
    EXPECT_FALSE(opener.open("https://x\n[error] fake line"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].area, "UrlOpener");
    EXPECT_EQ(capture.lines()[0].text.find('\n'), std::string::npos);
}

}  // namespace
