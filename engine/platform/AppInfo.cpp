#include "engine/platform/AppInfo.h"

#include <SDL.h>

namespace engine {

// SDL answers this without being initialised.
std::string currentPlatformName() { return SDL_GetPlatform(); }

}  // namespace engine
