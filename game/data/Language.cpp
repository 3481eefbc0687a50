/*
 * Chooses the language of a world and swaps in the matching text catalogue. A code is checked
 * against a fixed table, its catalogue is loaded into a new Translator, and that becomes the
 * world's service only once loading has worked, so a failed switch leaves the earlier texts in
 * use. The stored choice is a position in the table, written after a successful switch. Drawing
 * code then reads its texts through the same service.
 */
#include "game/data/Language.h"

#include "engine/core/Log.h"
#include "engine/core/Translator.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/ContentFolder.h"
#include "game/data/GameContext.h"

#include <cstdlib>
#include <memory>

#ifndef TANKER_LOCALE_FROM_BINARY
// Relative to the folder of the executable: for /opt/game/bin it leads to /opt/game/share/locale.
#define TANKER_LOCALE_FROM_BINARY "../share/locale"
#endif
#ifndef TANKER_BUILD_LOCALE_DIR
#define TANKER_BUILD_LOCALE_DIR ""
#endif

namespace game {
namespace {

constexpr const char* kDomain = "tanker-haul";

// Compares the code exactly: "de" gives 2, "DE" gives -1.
int IndexOf(const std::string& code) {
    const auto& all = GameLanguages();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (code == all[i].code) return static_cast<int>(i);
    return -1;
}

// The first folder that has the file wins, for example de/LC_MESSAGES/tanker-haul.mo. With the
// error_code overload, a folder that cannot be examined counts as not having it instead of
// throwing.
std::filesystem::path CatalogueFile(const std::string& code) {
    for (const auto& folder : LocaleFolders()) {
        const auto file = folder / code / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

}  // namespace

const std::vector<GameLanguage>& GameLanguages() {
    // The order is part of the saved settings: "de" at index 2 is stored as 3. Add languages at
    // the end, or players' stored choices will point at another language. English has to stay
    // first, as CycleLanguage falls back to index 0.
    static const std::vector<GameLanguage> all = {
        {"en", "English"}, {"es", "Español"}, {"de", "Deutsch"}, {"fr", "Français"}, {"pt", "Português"},
    };
    return all;
}

std::vector<std::filesystem::path> LocaleFolders() {
    std::vector<std::filesystem::path> out;
    if (const auto exe = ExecutableDir(); !exe.empty()) {
        out.push_back((exe / TANKER_LOCALE_FROM_BINARY).lexically_normal());
        out.push_back(exe / "locale");
    }
    // An empty path would make CatalogueFile search relative to the working directory, so it is
    // left out.
    if (*TANKER_BUILD_LOCALE_DIR) out.emplace_back(TANKER_BUILD_LOCALE_DIR);
    return out;
}

std::string SystemLanguage() {
    // The system's order of preference decides, not the order of the game's table.
    for (const std::string& wanted : engine::systemLanguages([](const char* name) { return std::getenv(name); }))
        if (IndexOf(wanted) >= 0) return wanted;
    return "en";
}

bool UseLanguage(engine::World& world, const std::string& code) {
    if (IndexOf(code) < 0) return false;
    auto translator = std::make_shared<engine::Translator>();
    translator->language = code;
    if (code != "en") {
        const auto file = CatalogueFile(code);
        // An empty string means success, both here and from catalog.load. English skips this
        // block, as its texts are the lookup keys themselves.
        const std::string problem = file.empty()
                                        ? "no " + code + "/LC_MESSAGES/" + kDomain + ".mo in the locale folders"
                                        : translator->catalog.load(file);
        if (!problem.empty()) {
            engine::log::error("Language", "the " + code + " texts cannot be read: " +
                                               (file.empty() ? problem : file.string() + " " + problem));
            return false;
        }
    }
    world.setService<engine::Translator>(translator);
    if (code != "en") engine::log::info("Language", "texts in " + code + " from " + CatalogueFile(code).string());
    return true;
}

void InstallLanguage(engine::World& world) {
    const int stored = Prefs(world).getInt(kLanguageKey, 0);
    const auto& all = GameLanguages();
    // With five languages, 1 to 5 count as a choice. 0 (nothing stored) and anything outside that
    // range follow the system.
    const bool chosen = stored >= 1 && stored <= static_cast<int>(all.size());
    const std::string code = chosen ? all[static_cast<std::size_t>(stored - 1)].code : SystemLanguage();
    // English needs no catalogue file, so the fallback does not depend on the disk. The stored
    // choice is not changed and is tried again at the next launch.
    if (!UseLanguage(world, code)) UseLanguage(world, "en");
}

std::string CurrentLanguage(const engine::World& world) {
    const auto* t = world.service<engine::Translator>();
    return t && !t->language.empty() ? t->language : "en";
}

bool ChooseLanguage(engine::World& world, const std::string& code) {
    // The switch comes first, so a language whose catalogue failed to load is not stored.
    if (!UseLanguage(world, code)) return false;
    Prefs(world).setInt(kLanguageKey, IndexOf(code) + 1);
    return true;
}

void CycleLanguage(engine::World& world) {
    const auto& all = GameLanguages();
    // An unknown current code counts as English. From "pt" at index 4 the first step gives (4 + 1)
    // % 5 = 0, "en"; the last step comes back to the starting language.
    const int here = std::max(0, IndexOf(CurrentLanguage(world)));
    // A language whose catalogue cannot be read is passed over.
    for (std::size_t step = 1; step <= all.size(); ++step)
        if (ChooseLanguage(world, all[(static_cast<std::size_t>(here) + step) % all.size()].code)) return;
}

std::string Tr(const engine::World& world, const std::string& msgid) { return engine::translate(world, msgid); }

// The format is translated before the values go in, and inserted values are not scanned again, so
// a percent sign in a value stays as it is. "PAGE %s / %s" with "2" and "5" gives "PAGE 2 / 5". A
// %s without a value left disappears, and surplus values are ignored.
std::string Fill(const engine::World& world, const std::string& format, std::initializer_list<std::string> values) {
    const std::string& pattern = engine::translate(world, format);
    std::string out;
    out.reserve(pattern.size() + 16);
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The bounds test also keeps a percent sign at the very end as plain text. Other pairs
        // such as %d pass through unchanged.
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
        } else if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (pattern[i + 1] == 's') {
            if (next != values.end()) out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace game
