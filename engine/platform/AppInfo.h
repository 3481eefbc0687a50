#pragma once
// Who we are, as the game tells the platform layer: filled from the game's settings at start-up
// and read wherever the running version or the application identifier matters (the update
// prompt compares versions; store addresses end with the identifier).

#include <string>

namespace engine {

struct AppInfo {
    std::string version;     // as published, for example "1.4"
    std::string identifier;  // the application identifier (package name), for example "com.example.tanker"
    std::string platform;    // "Linux", "Windows", "Mac OS X", ...
};

// The name of the platform we run on, for AppInfo::platform.
std::string currentPlatformName();

}  // namespace engine
