#pragma once
// Reads the game's catalogues from the content folder and checks them against what the game
// needs. Every mistake is logged as an error and kept in errors(), naming the file and the field:
//   content/levels/easy.json: levels[3].levelTime: expected a number
// A bad file never stops the game; what is valid is kept:
//   - a file that is missing, is not JSON, or lacks its list gives an empty list;
//   - levels and trucks are keyed by their position, so a bad record and every record after it
//     are left out (the ones before keep their positions, and so their stored progress);
//   - avatars are keyed by ID, so only a bad record, or a second one with an ID already seen, is
//     left out;
//   - app-data.json is optional; a field that is wrong keeps its default. Its scene names must be
//     among the scene names given with setSceneNames (when any are given).
// Every file is read through JsonFile, so no file content can throw.

#include "game/data/Level.h"
#include "game/data/UserAvatar.h"
#include "game/data/Vehicle.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

class AppDataManager;

// The most records a catalogue's list holds; the records past them are reported and left out.
constexpr std::size_t kMaxLevelRecords = 1000;  // in each mode's list
constexpr std::size_t kMaxVehicleRecords = 100;
constexpr std::size_t kMaxAvatarRecords = 1000;

class ContentLoader {
public:
    explicit ContentLoader(std::filesystem::path contentDir);

    // The scenes registered in the game; app-data.json's SCENE_MAIN and SCENE_GAMEPLAY must name
    // one of them. Empty (the default) leaves the names unchecked.
    void setSceneNames(std::vector<std::string> names) { sceneNames_ = std::move(names); }

    // levels/easy.json, levels/hard.json or levels/free.json: {"levels": [ {...}, ... ]}
    LevelsList loadLevels(LevelType mode);
    // vehicles.json: {"vehicles": [ {...}, ... ]}
    VehicleList loadVehicles();
    // avatars.json: {"avatars": [ {"ID": 0, "type": "SOFT", "price": 0}, ... ]}
    std::vector<UserAvatar> loadAvatars();
    // app-data.json: AppDataManager's tuning fields; absent fields and an absent file keep the
    // defaults.
    void loadAppData(AppDataManager& into);

    // The file of a mode's levels, relative to the content folder.
    static std::string LevelsFile(LevelType mode);

    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

private:
    // The named list of a file, parsed, or nothing (the mistake reported).
    struct List;
    bool openList(const std::string& relative, const char* listName, const char* recordWord, std::size_t limit,
                  List& out);

    std::filesystem::path contentDir_;
    std::vector<std::string> sceneNames_;
    std::vector<std::string> errors_;
};

}  // namespace game
