// Built into every test binary: the game follows the system's language, and the tests read the
// game's own English texts whatever the locale of the machine they run on. Set before main, so
// also the binaries and windows the tests start inherit it; a language test chooses its own.

#include <cstdlib>
#include <initializer_list>

namespace {

[[maybe_unused]] const bool kEnglish = [] {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
    return true;
}();

}  // namespace
