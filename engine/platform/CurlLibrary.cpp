#include "engine/platform/CurlLibrary.h"

#include <dlfcn.h>

namespace engine::curl {
namespace {

template <class Fn>
void find(void* handle, const char* name, Fn& out, std::string& problem) {
    out = reinterpret_cast<Fn>(::dlsym(handle, name));
    if (!out && problem.empty()) problem = std::string("libcurl lacks ") + name;
}

Library load() {
    Library lib;
    // The library's soname, as the package installs it: never one found through a search path
    // a user may have set.
    void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        lib.problem = std::string("cannot load libcurl: ") + (why ? why : "not found");
        return lib;
    }
    std::string& p = lib.problem;
    find(handle, "curl_global_init", lib.globalInit, p);
    find(handle, "curl_easy_init", lib.easyInit, p);
    find(handle, "curl_easy_cleanup", lib.easyCleanup, p);
    find(handle, "curl_easy_setopt", lib.easySetopt, p);
    find(handle, "curl_easy_getinfo", lib.easyGetinfo, p);
    find(handle, "curl_easy_strerror", lib.easyStrerror, p);
    find(handle, "curl_multi_init", lib.multiInit, p);
    find(handle, "curl_multi_cleanup", lib.multiCleanup, p);
    find(handle, "curl_multi_add_handle", lib.multiAddHandle, p);
    find(handle, "curl_multi_remove_handle", lib.multiRemoveHandle, p);
    find(handle, "curl_multi_perform", lib.multiPerform, p);
    find(handle, "curl_multi_poll", lib.multiPoll, p);
    find(handle, "curl_multi_info_read", lib.multiInfoRead, p);
    find(handle, "curl_url", lib.url, p);
    find(handle, "curl_url_cleanup", lib.urlCleanup, p);
    find(handle, "curl_url_set", lib.urlSet, p);
    find(handle, "curl_url_get", lib.urlGet, p);
    find(handle, "curl_free", lib.freeText, p);
    // Kept loaded for the life of the process: transfers on worker threads may still use it.
    if (lib.loaded() && lib.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) lib.problem = "libcurl did not start";
    return lib;
}

}  // namespace

const Library& library() {
    static const Library lib = load();
    return lib;
}

}  // namespace engine::curl
