// The avatar grid in the real menu scene: badges, buying, choosing and the marker's glide.

#include "engine/core/Tweener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/data/AvatarManager.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/menu/UI_AvatarSelection.h"
#include "tests/game/ui/menu/MenuWorld.h"

using namespace game;
using menutest::MenuWorld;

namespace {

UI_AvatarSelection& OpenAvatars(MenuWorld& m) {
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns a reference.
    EXPECT_TRUE(m.tap("Button_Avatar"));
    m.frames(90);  // the marker's first glide
    return *m.gui().currentScreenObject()->getComponent<UI_AvatarSelection>();
}

// Each cell is named after its avatar's ID, so the number serves for finding and for tapping. An
// avatar without an active cell gives null, which Badge does not check, so Badge needs an ID that
// is on show.
engine::SceneObject* Cell(int id, MenuWorld& m) { return engine::ui::findActiveControl(m.world(), std::to_string(id)); }
bool Badge(int id, const char* badge, MenuWorld& m) { return Cell(id, m)->findChild(badge)->activeSelf(); }

// The catalogue's first entry of a type and price rule, or -1.
int FirstAvatar(const engine::World& world, UserAvatar::BuyType type, bool priced) {
    // Goes in catalogue order. The priced flag is compared with price > 0, so passing false looks
    // for a free avatar of that type.
    for (const UserAvatar& a : AvatarManager::Instance(world)->avatars)
        if (a.type == type && (a.price > 0) == priced) return a.ID;
    return -1;
}

std::string TopBarPicture(const engine::World& world) { return TopBar::Instance(world)->Image_AvatarButton->picture; }

}  // namespace

TEST(AvatarSelection, BadgesTellHowALockedAvatarIsObtained) {
    MenuWorld m;
    OpenAvatars(m);
    // The IDs come from the catalogue rather than being fixed here, so the test survives
    // reordering. The asserts stop it if a type is absent, before -1 is used as a cell name.
    const int soft = FirstAvatar(m.world(), UserAvatar::BuyType::SOFT, true);
    const int hard = FirstAvatar(m.world(), UserAvatar::BuyType::HARD, true);
    ASSERT_GE(soft, 0);
    ASSERT_GE(hard, 0);
    EXPECT_TRUE(Badge(soft, "Image_Buy", m));
    EXPECT_TRUE(Badge(soft, "Image_Buy/Image_Coins", m));
    EXPECT_FALSE(Badge(soft, "Image_Buy/Image_Gem", m));
    EXPECT_TRUE(Badge(hard, "Image_Buy/Image_Gem", m));
    EXPECT_FALSE(Badge(0, "Image_Buy", m)) << "the current avatar shows no badge";
    for (const UserAvatar& a : AvatarManager::Instance(m.world())->avatars)
        if (a.type == UserAvatar::BuyType::WATCH && a.price > 0) {
            EXPECT_TRUE(Badge(a.ID, "Image_Watch", m)) << a.ID;
        }
    // Prices are grouped in thousands.
    for (const UserAvatar& a : AvatarManager::Instance(m.world())->avatars)
        if (a.type == UserAvatar::BuyType::SOFT && a.price >= 1000) {
            // One avatar of 1,000 or more is enough, hence the break. The comma is checked apart
            // from the formatter, since comparing with its own result would not notice if it
            // stopped grouping.
            auto* cost = Cell(a.ID, m)->findChild("Image_Buy/Text_Cost")->getComponent<engine::ui::Text>();
            EXPECT_EQ(cost->text, engine::withThousands(a.price));
            EXPECT_NE(cost->text.find(','), std::string::npos);
            break;
        }
}

TEST(AvatarSelection, BuyingACoinAvatarTakesItsPriceAndTheMarkerGlidesToIt) {
    // The coins are put in the preferences through the setup callback, so the balance is there
    // when the menu reads it.
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) { p.setInt("COINS", 5000); });
    UI_AvatarSelection& grid = OpenAvatars(m);
    const UserAvatar* soft =
        AvatarManager::Instance(m.world())->GetAvatar(FirstAvatar(m.world(), UserAvatar::BuyType::SOFT, true));
    ASSERT_NE(soft, nullptr);
    ASSERT_TRUE(m.tap(std::to_string(soft->ID)));
    // Price, current avatar, badge and top bar are all checked before another frame is run here:
    // the purchase does not wait for the marker's glide.
    EXPECT_EQ(m.coins(), 5000 - soft->price);
    EXPECT_EQ(AvatarManager::Instance(m.world())->GetCurrentAvatarID(), soft->ID);
    EXPECT_FALSE(Badge(soft->ID, "Image_Buy", m));
    EXPECT_EQ(TopBarPicture(m.world()), "Avatars-assets/" + std::to_string(soft->ID));
    m.frames(120);
    EXPECT_FALSE(grid.isGliding());
    EXPECT_EQ(grid.imageSelected->parent(), Cell(soft->ID, m)) << "the marker parks in the new cell";
    // Being a child of the cell is not enough; the marker must also have no offset left from its
    // glide.
    EXPECT_EQ(grid.imageSelected->getComponent<engine::ui::Widget>()->position(), glm::vec2(0.0f));
}

// A balance of 100 is meant to fall short of the first coin avatar's price; a cheaper one in the
// catalogue would be bought and break this test.
TEST(AvatarSelection, TooFewCoinsOrAGemOrWatchAvatarChangeNothing) {
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) { p.setInt("COINS", 100); });
    UI_AvatarSelection& grid = OpenAvatars(m);
    engine::SceneObject* parked = grid.imageSelected->parent();
    // Watch avatars are tried with a price and without, as neither may be handed over by a plain
    // tap.
    for (int id : {FirstAvatar(m.world(), UserAvatar::BuyType::SOFT, true),
                   FirstAvatar(m.world(), UserAvatar::BuyType::HARD, true),
                   FirstAvatar(m.world(), UserAvatar::BuyType::WATCH, true),
                   FirstAvatar(m.world(), UserAvatar::BuyType::WATCH, false)}) {
        // The catalogue need not hold every kind, so a missing one is skipped.
        if (id < 0) continue;
        ASSERT_TRUE(m.tap(std::to_string(id))) << id;
        // Gives a wrongly started glide time to move the marker out of its cell before the parent
        // is compared.
        m.frames(30);
        EXPECT_EQ(m.coins(), 100) << id;
        EXPECT_EQ(AvatarManager::Instance(m.world())->GetCurrentAvatarID(), 0) << id;
        EXPECT_EQ(grid.imageSelected->parent(), parked) << id;
    }
}

TEST(AvatarSelection, AnOwnedAvatarBecomesCurrentAndTheTopBarShowsItAtOnce) {
    MenuWorld m;
    UI_AvatarSelection& grid = OpenAvatars(m);
    ASSERT_TRUE(m.tap("1"));  // a free avatar
    EXPECT_EQ(AvatarManager::Instance(m.world())->GetCurrentAvatarID(), 1);
    EXPECT_EQ(TopBarPicture(m.world()), "Avatars-assets/1");
    m.frames(10);
    // After ten frames the marker may still be gliding or may have arrived, and both are right.
    // The check after 120 more frames allows just the arrival.
    EXPECT_TRUE(grid.isGliding() || grid.imageSelected->parent() == Cell(1, m));
    m.frames(120);
    EXPECT_EQ(grid.imageSelected->parent(), Cell(1, m));
}

TEST(AvatarSelection, ACurrentAvatarWithoutACellLeavesTheMarkerAlone) {
    // The stored current avatar is 99, an ID with no cell in the grid. There is nowhere to glide
    // to, so the marker is hidden, and the screen must still close normally.
    MenuWorld m(false, {}, [](engine::PreferenceStore& p) { p.setInt("SG_CURRENTAVATAR", 99); });
    UI_AvatarSelection& grid = OpenAvatars(m);
    EXPECT_FALSE(grid.isGliding());
    EXPECT_FALSE(grid.imageSelected->activeSelf());
    ASSERT_TRUE(m.tap("Button_Close"));
    EXPECT_EQ(m.screen(), ZQScreenName::Main);
}
