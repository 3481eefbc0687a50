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
    // Once SDL's audio part has started, SDL may look at EGL beside GLX when a later window opens,
    // which loads the EGL vendor library for a moment and unloads it again: it is loaded here
    // already, and kept, so what it leaves behind carries its name too.
    dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_NODELETE);
#endif
}

}  // namespace engine
