// How a text is laid out in its box with the painter's fonts: as it is when it fits, wrapped at
// word boundaries when the box is tall enough, shrunk when not, and told as cut past half size.

#include "engine/render/TextFit.h"

#include <gtest/gtest.h>

#include <string>

using engine::layoutText;
using engine::TextLayout;

namespace {

const engine::UiFonts& Fonts() {
    static const engine::MeasuringFonts fonts;
    return fonts.fonts();
}

}  // namespace

TEST(TextFit, ATextThatFitsIsLeftAsItIs) {
    const TextLayout l = layoutText(Fonts(), "PLAY", 36.0f, 400.0f, 60.0f);
    EXPECT_TRUE(l.fits);
    EXPECT_FLOAT_EQ(l.px, 36.0f);
    EXPECT_EQ(l.wrapWidth, 0.0f) << "one line";
    EXPECT_LE(l.width, 400.0f);
}

TEST(TextFit, ABoxWithoutAWidthSetsNoLimit) {
    const TextLayout l = layoutText(Fonts(), std::string(200, 'W'), 36.0f, 0.0f, 0.0f);
    EXPECT_TRUE(l.fits);
    EXPECT_FLOAT_EQ(l.px, 36.0f);
    EXPECT_GT(l.width, 1000.0f);
}

TEST(TextFit, ATallBoxWrapsAtWordsBeforeAnyShrinking) {
    const std::string text = "Auf der Fläche halten, bis die Anzeige voll ist";
    const TextLayout oneLine = layoutText(Fonts(), text, 36.0f, 0.0f, 0.0f);
    const TextLayout l = layoutText(Fonts(), text, 36.0f, oneLine.width * 0.6f, 200.0f);
    EXPECT_TRUE(l.fits);
    EXPECT_FLOAT_EQ(l.px, 36.0f) << "wrapped at its own size";
    EXPECT_GT(l.wrapWidth, 0.0f);
    EXPECT_LE(l.width, oneLine.width * 0.6f + 1.0f);
    EXPECT_GT(l.height, oneLine.height * 1.5f) << "more than one line";
    EXPECT_LE(l.height, 200.0f);
}

TEST(TextFit, AShortBoxShrinksTheFontUntilTheLineFits) {
    const std::string text = "GESCHWINDIGKEITSBEGRENZUNG";
    const TextLayout whole = layoutText(Fonts(), text, 40.0f, 0.0f, 0.0f);
    const float box = whole.width * 0.7f;
    const TextLayout l = layoutText(Fonts(), text, 40.0f, box, 50.0f);
    EXPECT_TRUE(l.fits);
    EXPECT_LT(l.px, 40.0f);
    EXPECT_GE(l.px, 40.0f * engine::kSmallestTextShare);
    EXPECT_LE(l.width, box + 1.0f);
    EXPECT_EQ(l.wrapWidth, 0.0f) << "one word is never broken across lines";
}

TEST(TextFit, ATextPastHalfItsSizeIsCut) {
    const std::string text = "DONAUDAMPFSCHIFFFAHRTSGESELLSCHAFT";
    const TextLayout whole = layoutText(Fonts(), text, 40.0f, 0.0f, 0.0f);
    const TextLayout l = layoutText(Fonts(), text, 40.0f, whole.width * 0.3f, 200.0f);
    EXPECT_FALSE(l.fits);
    EXPECT_FLOAT_EQ(l.px, 40.0f * engine::kSmallestTextShare);
}

TEST(TextFit, ALowBoxStillTakesOneLineAtTheTextsOwnSize) {
    // A caption on a bar thinner than its letters is drawn as designed, not shrunk.
    const TextLayout l = layoutText(Fonts(), "km/h", 40.0f, 300.0f, 20.0f);
    EXPECT_TRUE(l.fits);
    EXPECT_FLOAT_EQ(l.px, 40.0f);
}
