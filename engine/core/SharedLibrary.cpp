/*
 * Opens a shared library by soname and looks up functions in it, recording a failed load as text.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname, std::string what) : what_(std::move(what)) {
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // dlerror() clears its message when read, so it is called once.
        const char* why = ::dlerror();
        problem_ = "cannot load " + what_ + ": " + (why ? why : "not found");
    }
}

void* SharedLibrary::symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace engine
