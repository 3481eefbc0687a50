#pragma once
// The level select: the levels of the mode chosen in the mode select, as pages of five level
// buttons in a paged scroll view that snaps to whole pages. Each button shows the level's
// number, a lock while the level is locked (or unavailable: its file is missing or broken) and
// the stars earned so far. An unlocked level's button, or the start button for the mode's next
// level, loads the gameplay scene behind the transition cover.
//
// The screen keeps the mode the mode select stored: HARD lists, counts and starts the hard
// levels (EASY for anything but HARD). The pages are rebuilt every time the screen opens, so new
// unlocks and stars show at once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Level.h"
#include "game/ui/menu/MenuScreen.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
namespace ui {
class Image;
class ScrollSnap;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// Lights the stars of one level button when the button is enabled: as many as the level at
// LevelsManager's currentLevelNumber as the button was made (in the current mode's list) was
// last won with.
class StarHandler : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Image>> image_showingStars;  // hidden in the template

    void onCreate() override;
    void onEnable() override;

private:
    const LevelsList* levels = nullptr;
    // The level number as the button was made: a screen opened for the first time has its
    // content switched off while it builds the pages, so its buttons are enabled only after the
    // last one was made, when the manager's number names the last level.
    int levelNumber = -1;
};

class Screen_LevelSelect : public MenuScreen {
public:
    using Template = std::function<engine::SceneObject&(engine::SceneObject& parent)>;

    static constexpr int kPageSize = 5;
    static constexpr glm::vec2 kFirstButton{-635.0f, 44.0f};
    static constexpr float kButtonStep = 420.0f;

    // Templates, set by the scene: one page, one level button ("Image_Lock", "Text_LevelNumber",
    // a button and a StarHandler), and the scroll view (content container at child 0 of child 0).
    Template levelPageItem;
    Template levelItem;
    Template scrollSnapPrefab;
    engine::Ref<engine::ui::Text> text_levelsCategory;
    engine::Ref<engine::ui::Text> text_unlockedLevel;
    engine::Ref<engine::ui::Image> image_bg;
    engine::Ref<engine::SceneObject> scrollParent;  // where the scroll view copy goes

    void Show() override;
    void Button_LetsGoClicked();
    void LoadGameScene();

    void onEnable() override;

    engine::ui::ScrollSnap* scrollView() const;
    engine::SceneObject* contentRoot() const { return contentRoot_.get(); }
    const LevelsList* shownLevels() const { return levels; }

private:
    void CreateLevelPages();
    void SelectLevelsList();
    void ClearContent();
    void CreateLevelButton(engine::SceneObject& page, int index, int slot);
    void LevelButtonClicked(const engine::SceneObject& button);

    const LevelsList* levels = nullptr;
    engine::Ref<engine::SceneObject> scrollSnapObject;
    engine::Ref<engine::SceneObject> contentRoot_;
    int pageSize = kPageSize;
    // The last refusal of Let's Go that was logged: pressing again (a finger, or the autopilot
    // over and over) changes nothing, so it is said once.
    std::string lastRefusal_;
};

}  // namespace game
