/*
 * Decides whether an address may be fetched by letting libcurl split it and then judging host and
 * scheme. With a host present, https passes, http passes only for this machine, and other schemes
 * are refused. A refusal carries a reason; display stays empty if parsing fails or libcurl is not
 * loaded.
 */
#include "engine/platform/ServiceAddress.h"

#include "engine/platform/CurlLibrary.h"

#include <memory>

namespace engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl::library().urlCleanup(u); }
};

// Gives an empty string when the part is absent or unreadable. libcurl allocates the text, so it
// is copied and then released through libcurl.
std::string part(CURLU* url, CURLUPart which) {
    const curl::Library& lib = curl::library();
    char* text = nullptr;
    if (lib.urlGet(url, which, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    lib.freeText(text);
    return out;
}

// An exact text match; libcurl keeps the brackets around an IPv6 host.
bool isLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

}  // namespace

AddressCheck checkServiceAddress(std::string_view url) {
    AddressCheck check;
    const curl::Library& lib = curl::library();
    if (!lib.loaded()) {
        check.reason = lib.problem;
        return check;
    }
    std::unique_ptr<CURLU, UrlDeleter> parsed(lib.url());
    // The same parser that the transfer uses, so what is checked here is what gets fetched.
    std::string text(url);
    if (!parsed || lib.urlSet(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        check.reason = "not a valid address";
        return check;
    }
    std::string scheme = part(parsed.get(), CURLUPART_SCHEME);
    std::string host = part(parsed.get(), CURLUPART_HOST);
    std::string port = part(parsed.get(), CURLUPART_PORT);
    std::string path = part(parsed.get(), CURLUPART_PATH);
    // User name, password and query are left out of this text, and a port appears only when the
    // address states one.
    check.display = scheme + "://" + host + (port.empty() ? "" : ":" + port) + path;

    if (host.empty()) {
        check.reason = "the address names no host";
    } else if (scheme == "https") {
        check.allowed = true;
        check.secure = true;
    } else if (scheme == "http") {
        check.allowed = isLoopback(host);
        if (!check.allowed) check.reason = "plain http is allowed only for this machine; use https";
    } else {
        check.reason = "scheme '" + scheme + "' is not allowed; use https";
    }
    return check;
}

}  // namespace engine
