/*
 * Keeps the player's choice of mode in the preferences and acts on it when confirmed. The three
 * mode buttons only store the mode and move the highlight. ModeSelect then reads the stored mode
 * back, copies it to AppDataManager and either opens the level select or loads a free level
 * directly.
 */
#include "game/ui/menu/Screen_ModeSelect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/LevelFile.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/menu/MenuScreen.h"

namespace game {

LevelType Screen_ModeSelect::StoredLevelType() const {
    const int stored = Prefs(world()).getInt(kLevelTypeKey, static_cast<int>(LevelType::EASY));
    // Checked before the cast, so a damaged preference cannot become a mode that does not exist: a
    // stored 7 gives EASY.
    if (stored < 0 || stored > 2) return LevelType::EASY;
    return static_cast<LevelType>(stored);
}

void Screen_ModeSelect::CURRENT_LEVELTYPE(LevelType type) {
    Prefs(world()).setInt(kLevelTypeKey, static_cast<int>(type));
}

void Screen_ModeSelect::onEnable() {
    startingFreeLevel_ = false;
    // HoverSetter writes the index back, so the first opening also stores the default of 1.
    HoverSetter(Prefs(world()).getInt(kCurrentModeKey, 1));
    if (AppDataManager* app = AppDataManager::Instance(world())) app->currentGameMode = StoredLevelType();
}

void Screen_ModeSelect::HoverSetter(int currentHover) {
    for (auto& ref : hoverImage)
        if (engine::ui::Image* i = ref.get()) i->object().setActive(false);
    // Stored before the range check: an index without an image is still remembered, and just
    // lights nothing.
    Prefs(world()).setInt(kCurrentModeKey, currentHover);
    if (currentHover < 0 || currentHover >= static_cast<int>(hoverImage.size())) return;
    if (engine::ui::Image* i = hoverImage[static_cast<std::size_t>(currentHover)].get()) i->object().setActive(true);
}

void Screen_ModeSelect::ChooseMode(LevelType type, int currentHover) {
    // AppDataManager is not touched here; its currentGameMode follows when ModeSelect confirms or
    // the panel is next enabled.
    CURRENT_LEVELTYPE(type);
    HoverSetter(currentHover);
    PlayButtonFeedback(world());
}

void Screen_ModeSelect::Button_FreeModeClicked(int currentHover) { ChooseMode(LevelType::FREE, currentHover); }
void Screen_ModeSelect::Button_EasyModeClicked(int currentHover) { ChooseMode(LevelType::EASY, currentHover); }
void Screen_ModeSelect::Button_HardModeClicked(int currentHover) { ChooseMode(LevelType::HARD, currentHover); }

void Screen_ModeSelect::ModeSelect() {
    // Two guards: the flag covers a free level, which loads without the transition cover, and the
    // other check covers a scene change already running.
    if (startingFreeLevel_ || SceneChangeUnderWay(world())) return;
    AppDataManager* app = AppDataManager::Instance(world());
    const LevelType mode = StoredLevelType();
    if (app) app->currentGameMode = mode;
    if (mode != LevelType::FREE) {
        OpenMenuScreen(world(), ZQScreenName::LevelSelect);
    } else if (LevelsManager* levels = LevelsManager::Instance(world())) {
        Level* level = levels->GetRandomFreeLevel();
        const std::string problem = level ? CheckLevelFile(world(), *level) : "there is no free level to play";
        if (!problem.empty()) {
            engine::log::warn("Menu", "the free level cannot be started: " + problem);
        } else {
            levels->currentSelectedLevel = level;
            // Set only once a level passed its check, so after a refusal the player can press
            // again. onEnable clears it.
            startingFreeLevel_ = true;
            // Straight into the level: no cover and no advert on the way.
            world().loadScene(app ? app->SCENE_GAMEPLAY : "GamePlay");
        }
    }
    PlayButtonFeedback(world());
}

}  // namespace game
