// Feeds arbitrary bytes to the content loader as one of its catalogues. The first byte picks the
// file (a mode's levels, the trucks, the avatars, app-data.json); the rest is written as that
// file in a scratch content folder and loaded. Whatever the bytes, the loader keeps what is valid
// and names the rest: no crash, no read out of bounds, no leak.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/data/AppDataManager.h"
#include "game/data/ContentLoader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::filesystem::path gFolder;
engine::World* gWorld = nullptr;
game::AppDataManager* gApp = nullptr;

void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::silence();
    std::string pattern = (std::filesystem::temp_directory_path() / "tanker-content-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    gFolder = pattern;
    std::filesystem::create_directories(gFolder / "levels");
    // One world for the whole run: the app-data fields land on its data manager.
    static engine::World world;
    world.setService<engine::PreferenceStore>(std::make_shared<engine::MemoryStore>());
    gWorld = &world;
    gApp = world.instantiate(
        [](engine::World& w) { return &w.createObject("AppDataManager").addComponent<game::AppDataManager>(); });
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(gFolder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int kind = data[0] % 6;
    static const char* const kFiles[] = {"levels/easy.json", "levels/hard.json", "levels/free.json",
                                         "vehicles.json",    "avatars.json",     "app-data.json"};
    Write(gFolder / kFiles[kind], data + 1, size - 1);
    game::ContentLoader loader(gFolder);
    loader.setSceneNames({"MainMenu", "GamePlay"});
    switch (kind) {
        case 0: loader.loadLevels(game::LevelType::EASY); break;
        case 1: loader.loadLevels(game::LevelType::HARD); break;
        case 2: loader.loadLevels(game::LevelType::FREE); break;
        case 3: loader.loadVehicles(); break;
        case 4: loader.loadAvatars(); break;
        default: loader.loadAppData(*gApp); break;
    }
    return 0;
}
