/*
 * Resolves the libcurl functions by name into one table, starts libcurl, and shares the table with
 * the whole process. Callers check loaded() before they use a pointer from it.
 */
#include "engine/platform/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine::curl {
namespace {

Library load() {
    Library lib;
    SharedLibrary so("libcurl.so.4", "libcurl");
    so.find("curl_global_init", lib.globalInit);
    so.find("curl_easy_init", lib.easyInit);
    so.find("curl_easy_cleanup", lib.easyCleanup);
    so.find("curl_easy_setopt", lib.easySetopt);
    so.find("curl_easy_getinfo", lib.easyGetinfo);
    so.find("curl_easy_strerror", lib.easyStrerror);
    so.find("curl_multi_init", lib.multiInit);
    so.find("curl_multi_cleanup", lib.multiCleanup);
    so.find("curl_multi_add_handle", lib.multiAddHandle);
    so.find("curl_multi_remove_handle", lib.multiRemoveHandle);
    so.find("curl_multi_perform", lib.multiPerform);
    so.find("curl_multi_poll", lib.multiPoll);
    so.find("curl_multi_info_read", lib.multiInfoRead);
    so.find("curl_url", lib.url);
    so.find("curl_url_cleanup", lib.urlCleanup);
    so.find("curl_url_set", lib.urlSet);
    so.find("curl_url_get", lib.urlGet);
    so.find("curl_free", lib.freeText);
    // Must be copied before the next check, because loaded() only tests this text. A failed start
    // also sets it, so loaded() then turns false although the functions were found.
    lib.problem = so.problem();
    // Kept loaded for the life of the process: transfers on worker threads may still use it.
    if (lib.loaded() && lib.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) lib.problem = "libcurl did not start";
    return lib;
}

}  // namespace

const Library& library() {
    // The language runs this initialiser once even when threads race here; a failed load is kept
    // too and not tried again.
    static const Library lib = load();
    return lib;
}

}  // namespace engine::curl
