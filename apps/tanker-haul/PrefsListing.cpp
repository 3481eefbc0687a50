/*
 * Prints the stored entries to standard output and a failure to standard error, so a script
 * reading the listing gets entries alone.
 */
#include "apps/tanker-haul/PrefsListing.h"

#include "engine/store/DataDir.h"
#include "engine/store/OpenStore.h"
#include "engine/store/PreferenceStore.h"

#include <iostream>
#include <string>

namespace cmdline {

int PrintPrefs(const std::filesystem::path& dataDir) {
    std::string why;
    auto store = engine::openStoreForListing(dataDir / engine::kPrefsFileName, why);
    if (!store) {
        std::cerr << "tanker-haul: cannot list the saved progress: " << why << '\n';
        return 1;
    }
    // Nothing is flushed here; main passes the status through Finish, which does that.
    for (const auto& [key, value] : store->entries()) std::cout << key << '=' << value << '\n';
    return 0;
}

}  // namespace cmdline
