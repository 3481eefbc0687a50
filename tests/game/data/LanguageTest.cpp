// The game's languages: the catalogues the build compiles from po/, the stored choice over the
// system's, and texts made from parts.

#include "game/data/Language.h"

#include "engine/core/Translator.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/data/GameContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace game;

namespace {

// Needed by tests that choose a language, since the choice is written to the store. It hands back
// the same world it was given, not a copy.
engine::World& WorldWithStore(engine::World& world) {
    world.setService<engine::PreferenceStore>(std::make_shared<engine::MemoryStore>());
    return world;
}

// Sets the environment for the object's life, as it was afterwards.
class Environment {
public:
    // Clears all four variables before setting the given ones, so the machine's own locale cannot
    // leak into a test. Only these four are saved, so values should name no others.
    explicit Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* was = std::getenv(name);
            // The text is copied because the pointer from getenv may become invalid once the
            // environment changes. An empty optional means the variable was not set, which differs
            // from being set to an empty string.
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name, value, 1);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(Language, EveryTranslationIsBuiltAndRead) {
    // One text each language says in its own words, from the catalogues the build made of po/.
    const std::vector<std::pair<std::string, std::string>> play = {
        {"en", "PLAY"}, {"es", "JUGAR"}, {"de", "SPIELEN"}, {"fr", "JOUER"}, {"pt", "JOGAR"}};
    // A language added to the game fails here until its own row is added to the table.
    ASSERT_EQ(GameLanguages().size(), play.size());
    for (const auto& [code, text] : play) {
        engine::World world;
        ASSERT_TRUE(UseLanguage(world, code)) << code;
        EXPECT_EQ(CurrentLanguage(world), code);
        EXPECT_EQ(Tr(world, "PLAY"), text) << code;
        if (code != "en") {
            // Shows that a whole catalogue was loaded. English is left out because the keys are
            // themselves the English texts.
            EXPECT_GT(world.service<engine::Translator>()->catalog.size(), 100u) << code;
        }
    }
}

TEST(Language, AnUnknownLanguageChangesNothing) {
    engine::World world;
    ASSERT_TRUE(UseLanguage(world, "de"));
    // A refused code must leave the earlier translator in place, not fall back to English.
    EXPECT_FALSE(UseLanguage(world, "xx"));
    EXPECT_EQ(CurrentLanguage(world), "de");
    EXPECT_EQ(Tr(world, "PLAY"), "SPIELEN");
}

TEST(Language, FollowsTheSystemUntilOneIsChosen) {
    engine::World world;
    WorldWithStore(world);
    {
        // Lives to the end of the block, so the system still says French when InstallLanguage runs
        // the second time and "pt" can only come from the store.
        Environment env({{"LANG", "fr_FR.UTF-8"}});
        EXPECT_EQ(SystemLanguage(), "fr");
        InstallLanguage(world);
        EXPECT_EQ(CurrentLanguage(world), "fr");
        EXPECT_FALSE(Prefs(world).hasKey(kLanguageKey)) << "following the system stores nothing";
        ASSERT_TRUE(ChooseLanguage(world, "pt"));
        // Portuguese is fifth in the list and places count from 1, hence 5.
        EXPECT_EQ(Prefs(world).getInt(kLanguageKey), 5);
        InstallLanguage(world);
        EXPECT_EQ(CurrentLanguage(world), "pt") << "the stored choice comes before the system's";
    }
    {
        // LANGUAGE is a list that comes before LANG. Italian is skipped because the game lacks it,
        // so Spanish wins over the German of LANG.
        Environment env({{"LANG", "de_CH.UTF-8"}, {"LANGUAGE", "it:es"}});
        EXPECT_EQ(SystemLanguage(), "es") << "the first language of the list the game has";
    }
    {
        Environment env({{"LANG", "ja_JP.UTF-8"}});
        EXPECT_EQ(SystemLanguage(), "en") << "a language the game lacks reads in English";
    }
    {
        // The C locale turns translation off, so LANGUAGE is ignored even though the game has
        // German.
        Environment env({{"LC_ALL", "C"}, {"LANGUAGE", "de"}});
        EXPECT_EQ(SystemLanguage(), "en");
    }
}

TEST(Language, CyclesThroughEveryLanguageAndStoresEach) {
    engine::World world;
    WorldWithStore(world);
    ASSERT_TRUE(UseLanguage(world, "en"));
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < GameLanguages().size(); ++i) {
        CycleLanguage(world);
        seen.push_back(CurrentLanguage(world));
        // Stored as the language's place in the list, from 1.
        EXPECT_EQ(GameLanguages()[static_cast<std::size_t>(Prefs(world).getInt(kLanguageKey) - 1)].code, seen.back());
    }
    // Starting from English, the first step gives Spanish and the fifth wraps round to English
    // again.
    EXPECT_EQ(seen, (std::vector<std::string>{"es", "de", "fr", "pt", "en"}));
}

TEST(Language, FillKeepsTheNumbersWhereTheTranslationPutsThem) {
    engine::World world;
    EXPECT_EQ(Fill(world, "PAGE %s / %s", {"1", "3"}), "PAGE 1 / 3");
    // A doubled percent sign gives one literal percent and uses up no value.
    EXPECT_EQ(Fill(world, "100%% of %s", {"it"}), "100% of it");
    EXPECT_EQ(Fill(world, "%s and %s", {"one"}), "one and ") << "a missing value leaves nothing";
    ASSERT_TRUE(UseLanguage(world, "de"));
    EXPECT_EQ(Fill(world, "PAGE %s / %s", {"2", "4"}), "SEITE 2 / 4");
    // The text is translated first and the values are put in as they stand, so the caller has
    // already grouped the digits of 1.234.
    EXPECT_EQ(Fill(world, "You have %s coins", {"1.234"}), "Du hast 1.234 Münzen");
    ASSERT_TRUE(UseLanguage(world, "fr"));
    EXPECT_EQ(Fill(world, "Locked: win level %s first", {"2"}), "Verrouillé : gagne d'abord le niveau 2");
}
