#pragma once
// libcurl, loaded when the game first checks an address or sends a request rather than with the
// program: it brings two dozen libraries of its own (TLS, Kerberos, LDAP, SSH, ...) whose loading
// would otherwise lengthen every start before its first frame, though most runs fetch nothing
// then or ever. The functions the game uses, looked up once; where the library cannot be loaded
// they stay empty and `problem` says why, and the callers refuse or fail the request.

#include <curl/curl.h>

#include <string>

namespace engine::curl {

struct Library {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_poll) multiPoll = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) urlCleanup = nullptr;
    decltype(&::curl_url_set) urlSet = nullptr;
    decltype(&::curl_url_get) urlGet = nullptr;
    decltype(&::curl_free) freeText = nullptr;
    std::string problem;  // empty when every function was found

    bool loaded() const { return problem.empty(); }
};

// Loads libcurl on the first call from any thread (and initialises it once); later calls share it.
const Library& library();

}  // namespace engine::curl
