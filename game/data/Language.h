#pragma once
// The game's languages: English (its own texts) and the translations in po/, compiled to .mo
// catalogues at build time. The language follows the system's locale until the player picks one
// in Settings, which is stored.
//
// A text shown on screen is written in English in the code and looked up in the catalogue as it
// is drawn (engine::translate), so the only thing a text site does is mark its literal for
// scripts/update-po: the texts given to Label, MenuButton and the like are found without a mark,
// any other literal is wrapped in N_(...). A text made from parts goes through Fill, whose format
// ("PAGE %s / %s") is the catalogue's key, so a translation can move the numbers about.

#include "engine/core/Translator.h"

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

using engine::N_;

struct GameLanguage {
    const char* code;  // "de": the catalogue's name and what the locale says
    const char* name;  // in its own language, as the Settings button shows it
};

// English first, then the translations in the order Settings cycles through them.
const std::vector<GameLanguage>& GameLanguages();

// Stored as the language's place in GameLanguages() plus one; absent: follow the system.
inline constexpr const char* kLanguageKey = "LANGUAGE";

// Where the catalogues are looked for, in order: the installed game's share/locale, the build
// tree's locale/ beside the binary, then the build tree the game was built in.
std::vector<std::filesystem::path> LocaleFolders();

// The first of the system's languages (engine::systemLanguages of the process's environment)
// that the game has; "en" when none is.
std::string SystemLanguage();

// Picks the world's language (the stored choice, else the system's) and installs its catalogue.
void InstallLanguage(engine::World& world);
// The code of the world's language ("en" before InstallLanguage).
std::string CurrentLanguage(const engine::World& world);
// Stores the choice and switches the world's catalogue at once; an unknown code is refused.
bool ChooseLanguage(engine::World& world, const std::string& code);
// Switches without storing (tests, a run's own choice); false for an unknown code or when its
// catalogue cannot be read (the language stays as it was).
bool UseLanguage(engine::World& world, const std::string& code);
// The next language after the world's in GameLanguages(), round to English; stored.
void CycleLanguage(engine::World& world);

// The text in the world's language.
std::string Tr(const engine::World& world, const std::string& msgid);
// The format in the world's language with each %s replaced by the next value, in order (a
// translation keeps its %s and their order); "%%" is a percent sign.
std::string Fill(const engine::World& world, const std::string& format, std::initializer_list<std::string> values);

}  // namespace game
