/*
 * Decides whether an address may go to the platform and, if so, hands it over. open() asks
 * whyRefused() for a reason; an empty reason is the go-ahead, and launch(), supplied by the
 * subclass, then does the work. The checks run before that virtual call, so the SDL opener and the
 * recording one refuse the same addresses.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr std::string_view kArea = "UrlOpener";

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A scheme begins with a letter; digits, plus, minus and dot count from the second character on,
// so "a+b" passes and "1a" does not.
bool isSchemeChar(unsigned char c, bool first) {
    if (std::isalpha(c)) return true;
    return !first && (std::isdigit(c) || c == '+' || c == '-' || c == '.');
}

// For the log: what was refused, without control characters that could fake log lines.
std::string printable(std::string_view url) {
    std::string out;
    for (unsigned char c : url.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    return out;
}

}  // namespace

UrlOpener::UrlOpener(std::vector<std::string> extraSchemes) {
    // Stored in lower case because whyRefused() looks up a lowered scheme. The name goes in
    // without its colon: "market:" would match nothing.
    for (const auto& s : extraSchemes) extraSchemes_.push_back(lower(s));
}

std::string UrlOpener::whyRefused(std::string_view url) const {
    if (url.empty()) return "the address is empty";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the address holds spaces or control characters";
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "the address has no scheme";
    for (std::size_t i = 0; i < colon; ++i)
        if (!isSchemeChar(static_cast<unsigned char>(url[i]), i == 0)) return "the address has no scheme";
    std::string scheme = lower(url.substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        std::string_view rest = url.substr(colon + 1);
        // Three characters are the least that can hold a host: "//a" passes, while "//" and "///x"
        // are refused.
        if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return "a web address needs a host";
        return {};
    }
    if (std::find(extraSchemes_.begin(), extraSchemes_.end(), scheme) != extraSchemes_.end()) return {};
    return "scheme '" + scheme + "' is not allowed";
}

bool UrlOpener::open(std::string_view url) {
    std::string why = whyRefused(url);
    if (!why.empty()) {
        log::warn(kArea, "refused to open \"" + printable(url) + "\": " + why);
        return false;
    }
    // A view need not end in a null character, so launch() gets a string of its own.
    return launch(std::string(url));
}

bool SdlUrlOpener::launch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::error(kArea, "could not open \"" + url + "\": " + SDL_GetError());
        return false;
    }
    log::info(kArea, "opened " + url);
    return true;
}

bool RecordingUrlOpener::launch(const std::string& url) {
    opened_.push_back(url);
    log::info(kArea, "opened " + url + " (recorded)");
    return true;
}

}  // namespace engine
