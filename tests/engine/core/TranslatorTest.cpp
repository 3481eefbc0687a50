// The catalogue reader and the choice of language from the environment.

#include "engine/core/Translator.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::MessageCatalog;

namespace {

// A .mo file as msgfmt writes it: header, the two tables, then the texts, each with its NUL.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false) {
    std::string out;
    // Appends the four bytes of v in the chosen order: 28 becomes 1C 00 00 00 in little-endian and
    // 00 00 00 1C in big-endian.
    auto word = [&out, bigEndian](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(bigEndian ? v >> (8 * (3 - i)) : v >> (8 * i));
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The header is seven words of 4 bytes, hence 28. Each table entry is a length and an offset,
    // 8 bytes together. With six entries the second table starts at 76 and the texts at 124.
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    // The last two header words describe the format's optional hash table; size zero says that
    // there is none.
    word(0);
    word(at);
    std::string texts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids, strs;
    for (const auto& [id, str] : entries) {
        // The length leaves out the closing NUL, and the offset counts from the start of the file,
        // so at is added to the position within texts.
        ids.emplace_back(static_cast<std::uint32_t>(id.size()), at + static_cast<std::uint32_t>(texts.size()));
        texts += id + '\0';
    }
    // The translations continue in the same buffer after the originals, so their offsets count on
    // from there.
    for (const auto& [id, str] : entries) {
        strs.emplace_back(static_cast<std::uint32_t>(str.size()), at + static_cast<std::uint32_t>(texts.size()));
        texts += str + '\0';
    }
    for (auto [len, off] : ids) {
        word(len);
        word(off);
    }
    for (auto [len, off] : strs) {
        word(len);
        word(off);
    }
    return out + texts;
}

// The \x04 byte divides a context from its text. That literal is split because the hex escape
// would otherwise swallow the B, A and C that follow. The plural entry gives its length because a
// NUL inside it would end a plain C string early.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"PLAY", "SPIELEN"},
    {"Fuel %s", "Tanken %s"},
    {std::string("menu\x04") + "BACK", "ZURÜCK (Menü)"},
    {std::string("%s coin\0%s coins", 15), std::string("%s Münze\0%s Münzen", 19)},
    {"LATER", ""},
};

}  // namespace

TEST(MessageCatalog, ReadsEitherByteOrder) {
    for (bool big : {false, true}) {
        MessageCatalog c;
        // parse answers with a problem text, so an empty string means success.
        ASSERT_EQ(c.parse(MoFile(kEntries, big)), "") << (big ? "big" : "little") << "-endian";
        ASSERT_NE(c.find("PLAY"), nullptr);
        EXPECT_EQ(*c.find("PLAY"), "SPIELEN");
        EXPECT_EQ(*c.find("Fuel %s"), "Tanken %s");
    }
}

TEST(MessageCatalog, KeepsOnlyTextsTheGameDraws) {
    MessageCatalog c;
    ASSERT_EQ(c.parse(MoFile(kEntries)), "");
    EXPECT_EQ(c.find(""), nullptr) << "the header is no text";
    EXPECT_EQ(c.find("BACK"), nullptr) << "an entry with a context is not the plain text";
    EXPECT_EQ(c.find("LATER"), nullptr) << "an empty translation draws the English";
    ASSERT_NE(c.find("%s coin"), nullptr) << "a plural entry is found by its singular";
    EXPECT_EQ(*c.find("%s coin"), "%s Münze");
    // Of the six entries, PLAY, Fuel and the plural one are kept. The header, the entry with a
    // context and the untranslated one are not.
    EXPECT_EQ(c.size(), 3u);
}

TEST(MessageCatalog, RefusesBrokenFiles) {
    const std::string good = MoFile(kEntries);
    std::string badMagic = good;
    badMagic[0] = 'x';
    std::string tableOut = good;
    // Byte 12 is the low byte of the fourth header word, the offset of the originals table. It
    // turns 28 into 240, and six entries of 8 bytes from there would end at 288.
    tableOut[12] = static_cast<char>(0xF0);  // the originals table far past the end
    // The 20-byte case is shorter than the 28-byte header. Cutting off the last four bytes leaves
    // the tables whole but makes the plural translation end outside the file.
    const std::map<std::string, std::string> cases = {
        {"", "is too short for a message catalogue"},
        {good.substr(0, 20), "is too short for a message catalogue"},
        {badMagic, "is not a message catalogue"},
        {tableOut, "has a table past its end"},
        {good.substr(0, good.size() - 4), "has a text past its end"},
    };
    for (const auto& [bytes, problem] : cases) {
        MessageCatalog c;
        EXPECT_EQ(c.parse(bytes), problem) << bytes.size() << " bytes";
        // A refused file leaves the catalogue empty, with no entries from before the broken place.
        EXPECT_EQ(c.size(), 0u);
    }
}

TEST(Translator, DrawsTheCataloguesTextOrTheOwn) {
    engine::World world;
    const std::string play = "PLAY";
    // The addresses are compared: without a translator the caller's own string comes back by
    // reference, not a copy. A result that is kept must therefore not outlive the text passed in.
    EXPECT_EQ(&engine::translate(world, play), &play) << "no translator: the text as written";
    auto t = std::make_shared<engine::Translator>();
    t->language = "de";
    ASSERT_EQ(t->catalog.parse(MoFile(kEntries)), "");
    world.setService<engine::Translator>(t);
    EXPECT_EQ(engine::translate(world, play), "SPIELEN");
    EXPECT_EQ(engine::translate(world, "Level 3"), "Level 3") << "a text the catalogue lacks";
}

TEST(SystemLanguages, FollowTheEnvironmentAsGettextDoes) {
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<std::string> languages;
    };
    // LC_ALL wins over LC_MESSAGES, and that over LANG. The encoding and the modifier are cut off,
    // and a name with a region is followed by its bare language. The LANGUAGE list comes before
    // the locale's own names, so "fr:de_AT" with en_GB gives fr, de_AT, de, en_GB, en.
    const std::vector<Case> cases = {
        {{}, {}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "de"}}, {}},  // LANGUAGE counts only outside the C locale
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LANG", "fr_FR.UTF-8@euro"}}, {"fr_FR", "fr"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, {"es_ES", "es"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LC_ALL", "pt_BR.UTF-8"}}, {"pt_BR", "pt"}},
        {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "fr:de_AT"}}, {"fr", "de_AT", "de", "en_GB", "en"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, {"de_DE", "de"}},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, with null for an unset name, so the test neither reads nor changes
        // the real environment.
        auto lookup = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        std::string described;
        for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
        EXPECT_EQ(engine::systemLanguages(lookup), c.languages) << described;
    }
}
