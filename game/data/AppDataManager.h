#pragma once
// The app-wide holder of the player's stored values (coins, win-screen count, control scheme,
// graphics quality) and of the tuning values set on its scene object. Nothing stored is cached
// here: every read goes to the store, so every write is seen by the next read at once.
//
// App-wide: the first copy registers itself and is kept across scene loads; a later copy destroys
// its own object before it does anything else.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/LevelType.h"
#include "game/data/QualityType.h"
#include "game/data/Singleton.h"
#include "game/data/VehicleControlType.h"

#include <cstdint>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace game {

class AppDataManager : public engine::Component {
public:
    static constexpr const char* kCoinsKey = "COINS";
    static constexpr const char* kLevelSessionsKey = "LEVEL_SESSIONS";
    static constexpr const char* kCurrentControlsKey = "CURRENT_CONTROLS";
    static constexpr const char* kGraphicsQualityKey = "GRAPHICS_QUALITY";
    static constexpr int kDefaultCoins = 500;

    static AppDataManager* Instance(const engine::World& world) { return instance_.get(world); }

    // Tuning values, set on the scene object (or from content/app-data.json).
    int freeCurrencyReward = 1000;  // the top bar's free-coins reward
    int reviveCurrencyCost = 2000;  // a revive bought with coins
    LevelType currentGameMode = LevelType::FREE;
    std::string SCENE_MAIN = "MainMenu";
    std::string SCENE_GAMEPLAY = "GamePlay";
    float vehicleSize = 1.3f;  // the truck's scale in a level
    // Camera placements kept for the scene's authors; the cameras have their own settings.
    float cameraHight = 6.0f;
    float cameraDistnce = 9.0f;
    float cameraLoaderHight = 0.4f;
    float cameraLoaderDistance = 1.8f;

    // The coin balance; 500 when nothing is stored.
    int COINS() const;
    // Stores the balance as given (callers check affordability), then lets the top bar count
    // from the previous balance, when a top bar is alive.
    void COINS(int value);
    // Every coin change goes through here: the balance plus delta, stopping at the integer
    // limits instead of wrapping round. False when the store could not keep the new balance.
    // The top bar counts up at once, or, with countLater, when the caller calls its UpdateUI
    // with the balance before (the win screen stores a win at once and counts it up after a
    // moment).
    bool AddCoins(std::int64_t delta, bool countLater = false);

    int LEVEL_SESSIONS() const;
    void LEVEL_SESSIONS(int value);
    // Counts one more filled-in win screen, stopping at the int limit; answers the new count.
    int AddLevelSession();
    VehicleControlType CURRENT_CONTROLS() const;  // STEERING when nothing is stored
    void CURRENT_CONTROLS(VehicleControlType value);
    QualityType GRAPHICS_QUALITY() const;  // MEDIUM when nothing is stored
    void GRAPHICS_QUALITY(QualityType value);

    // Raised after every coin write with the previous and the new balance; the top bar counts up
    // from it unless countsLater() says the caller does that itself.
    engine::Event<int, int> coinsChanged;
    // True while coinsChanged is raised for a write made with countLater.
    bool countsLater() const { return countsLater_; }

    void onCreate() override;
    void onDestroy() override;

private:
    engine::PreferenceStore& store() const;
    bool writeCoins(int value, bool countLater = false);

    bool countsLater_ = false;

    static constexpr InstanceSlot<AppDataManager> instance_{};
};

}  // namespace game
