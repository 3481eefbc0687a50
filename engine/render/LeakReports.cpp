#include "engine/render/LeakReports.h"

#ifdef TANKER_SANITIZE
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine {

void keepGraphicsDriversLoadedForLeakReports() {
#ifdef TANKER_SANITIZE
    // Each loaded driver module ("…/dri/swrast_dri.so", "…/libgallium…") is opened once more,
    // marked never to be unloaded; RTLD_NOLOAD loads nothing new.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace engine
