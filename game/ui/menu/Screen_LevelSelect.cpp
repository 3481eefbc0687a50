/*
 * Builds the paged list of level buttons for the current mode and starts the level the player
 * picks. Enabling the screen settles the mode in AppDataManager, throws the old pages away and
 * creates new ones, and each button's StarHandler then lights its stars. The level number passes
 * to StarHandler through the manager's currentLevelNumber, so it must be set before a button is
 * copied. A tap turns the button's name back into a list index, stores that level as
 * currentSelectedLevel and loads the gameplay scene, which is also how the start button ends.
 */
#include "game/ui/menu/Screen_LevelSelect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/Language.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/LevelFile.h"
#include "game/services/SoundType.h"
#include "game/services/ZQSoundManager.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/framework/ZQSceneTransitioner.h"

#include <charconv>
#include <string>

namespace game {
namespace {

// The mode the screen plays: HARD stays HARD; anything else (FREE, or a mode that names no list)
// lists the easy levels.
LevelType ShownMode(const engine::World& world) {
    const AppDataManager* app = AppDataManager::Instance(world);
    // Without an AppDataManager the answer is EASY as well, so callers get one of two modes and
    // need no null check of their own.
    return app && app->currentGameMode == LevelType::HARD ? LevelType::HARD : LevelType::EASY;
}

}  // namespace

void StarHandler::onCreate() {
    // Taken once at creation, because the manager's number moves on with the next button. Without
    // a manager it stays -1, and onEnable falls back to the number current at that time.
    if (const LevelsManager* manager = LevelsManager::Instance(world())) levelNumber = manager->currentLevelNumber;
}

void StarHandler::onEnable() {
    const LevelsManager* manager = LevelsManager::Instance(world());
    const AppDataManager* app = AppDataManager::Instance(world());
    if (!manager || !app) return;
    // Just EASY and HARD choose a list. In another mode the pointer keeps its earlier value, which
    // is null at first, and then no star is lit.
    if (app->currentGameMode == LevelType::EASY) levels = &manager->easyLevels;
    if (app->currentGameMode == LevelType::HARD) levels = &manager->hardLevels;
    if (!levels) return;
    const Level* level = levels->at(levelNumber >= 0 ? levelNumber : manager->currentLevelNumber);
    if (!level) return;
    const int stars = manager->GetLevelStarsAchieved(*level);
    // Bounded by the stars earned and by the images present: 2 stars light images 0 and 1, and a
    // count above the number of images cannot read past the vector.
    for (int i = 0; i < stars && i < static_cast<int>(image_showingStars.size()); ++i)
        if (engine::ui::Image* star = image_showingStars[static_cast<std::size_t>(i)].get())
            star->object().setActive(true);
}

void Screen_LevelSelect::onEnable() {
    PutTitleIntoTopBar();
    // The mode the mode select stored is kept (a stored mode other than HARD plays EASY), so the
    // hard list can be played too.
    if (AppDataManager* app = AppDataManager::Instance(world())) app->currentGameMode = ShownMode(world());
    // Must come after the mode is stored above: SelectLevelsList and StarHandler read
    // currentGameMode itself and pick no list for FREE.
    CreateLevelPages();
    // The heading names the list on show, so EASY and HARD never look alike.
    if (engine::ui::Text* t = text_levelsCategory.get())
        t->text = ShownMode(world()) == LevelType::HARD ? N_("HARD LEVELS") : N_("EASY LEVELS");
}

void Screen_LevelSelect::Show() {
    PutTitleIntoTopBar();  // again after a pop-up over the list closes
    if (TopBar* bar = TopBar::Instance(world())) bar->ShowButtonBack();
}

engine::ui::ScrollSnap* Screen_LevelSelect::scrollView() const {
    // The ref may still lead to an object already marked destroyed, so both are checked before the
    // component is asked for.
    engine::SceneObject* o = scrollSnapObject.get();
    return o && !o->destroyed() ? o->getComponent<engine::ui::ScrollSnap>() : nullptr;
}

void Screen_LevelSelect::SelectLevelsList() {
    LevelsManager* manager = LevelsManager::Instance(world());
    const AppDataManager* app = AppDataManager::Instance(world());
    if (!manager || !app) return;
    // Points into the manager's own lists rather than copying them, so the level chosen later is
    // the manager's object. A mode other than these two leaves the pointer as it was.
    if (app->currentGameMode == LevelType::EASY) levels = &manager->easyLevels;
    if (app->currentGameMode == LevelType::HARD) levels = &manager->hardLevels;
}

void Screen_LevelSelect::ClearContent() {
    // Pages and buttons hang below the scroll view, so destroying it takes them along. The refs
    // are dropped as well, so that scrollView and contentRoot return null until a new view exists.
    if (engine::SceneObject* o = scrollSnapObject.get(); o && !o->destroyed()) world().destroy(*o);
    scrollSnapObject.reset();
    contentRoot_.reset();
}

void Screen_LevelSelect::CreateLevelPages() {
    // Clearing comes before the checks below, so a missing manager, list or template leaves an
    // empty screen instead of the pages of an earlier opening.
    ClearContent();
    SelectLevelsList();
    LevelsManager* manager = LevelsManager::Instance(world());
    if (!manager || !levels || !scrollSnapPrefab) return;
    const LevelType mode = ShownMode(world());
    if (engine::ui::Text* t = text_unlockedLevel.get()) {
        // The progress line counts the shown mode's own list.
        const Level* next = manager->GetNextLevel(mode);
        // Indexes start at 0 and the text at 1: a next level at index 6 in a list of 20 gives "( 7
        // / 20 )". With no next level the number falls back to 1.
        const int number = next ? manager->GetLevelIndex(*next) + 1 : 1;
        t->text = "( " + std::to_string(number) + " / " + std::to_string(levels->count()) + " )";
    }

    // The holder sits right after the background in the screen's drawing order, so the
    // background is drawn first and the scroll view above it, under the texts and buttons.
    engine::SceneObject* holder = scrollParent.get();
    // The scene's scrollParent is preferred, then the screen's container, and last the screen's
    // own object, so there is a parent in every case.
    if (!holder) holder = container.get() ? container.get() : &object();
    engine::SceneObject& view =
        world().instantiate([&](engine::World&) -> engine::SceneObject& { return scrollSnapPrefab(*holder); });
    scrollSnapObject.reset(&view);
    // The template's layout is relied on here: the viewport is child 0 of the view and the content
    // is child 0 of the viewport. If either is absent the view stays, but without pages.
    engine::SceneObject* viewport = view.child(0);
    contentRoot_.reset(viewport ? viewport->child(0) : nullptr);
    engine::SceneObject* content = contentRoot_.get();
    if (!content || !levelPageItem || !levelItem) return;

    const int count = levels->count();
    // Integer division rounded up: 12 levels give (12 + 4) / 5 = 3 pages, 10 give 2, and an empty
    // list gives none.
    const int pages = (count + pageSize - 1) / pageSize;
    // Runs on across the pages while slot restarts at 0 on each: with 12 levels the third page
    // holds indexes 10 and 11 in slots 0 and 1.
    int index = 0;
    for (int p = 1; p <= pages; ++p) {
        engine::SceneObject& page =
            world().instantiate([&](engine::World&) -> engine::SceneObject& { return levelPageItem(*content); });
        page.setName("Page - " + std::to_string(p));
        for (int slot = 0; index < count && slot < pageSize; ++slot, ++index) CreateLevelButton(page, index, slot);
    }
    // Done last, when the pages it moves among have been created.
    if (engine::ui::ScrollSnap* snap = view.getComponent<engine::ui::ScrollSnap>()) snap->goToPage(0, false);
}

void Screen_LevelSelect::CreateLevelButton(engine::SceneObject& page, int index, int slot) {
    // Not checked for null: CreateLevelPages, the caller, has already returned if the manager or
    // the list is missing.
    LevelsManager* manager = LevelsManager::Instance(world());
    // Before the copy is made: its StarHandler reads it as the copy is enabled.
    manager->currentLevelNumber = index;
    engine::SceneObject& item =
        world().instantiate([&](engine::World&) -> engine::SceneObject& { return levelItem(page); });
    // Slots run left to right at a fixed height: slot 0 sits at x = -635, slot 1 at -215 and slot
    // 4 at 1045.
    if (auto* w = item.getComponent<engine::ui::Widget>())
        w->setPosition({kFirstButton.x + kButtonStep * static_cast<float>(slot), kFirstButton.y});
    // The name carries data: LevelButtonClicked parses it back into the list index, so it must
    // stay the plain zero-based number.
    item.setName(std::to_string(index));

    const Level& level = (*levels)[static_cast<std::size_t>(index)];
    const std::string problem = CheckLevelFile(world(), level);
    if (!problem.empty())
        engine::log::warn("Menu", "level " + std::to_string(index + 1) + " is unavailable: " + problem);
    // Both conditions count: an unlocked level with a bad file is refused just like a locked one,
    // and gets the lock too.
    const bool playable = manager->IsLevelUnlocked(level) && problem.empty();
    if (engine::SceneObject* lock = item.findChild("Image_Lock")) lock->setActive(!playable);
    if (engine::SceneObject* mark = item.findChild("Text_Unavailable")) mark->setActive(!problem.empty());
    // The mark takes the stars' place.
    if (!problem.empty())
        for (int i = 0; i < 3; ++i)
            if (engine::SceneObject* slot = item.findChild("Image_StarSlot" + std::to_string(i)))
                slot->setActive(false);
    auto* button = item.getComponent<engine::ui::Button>();
    if (button) button->interactable = playable;
    if (!playable) {
        // The level's own button takes no tap; the dimmed cover over it does, and says why.
        engine::SceneObject* cover = item.findChild("Image_Lock");
        if (cover) {
            auto& refusal = cover->addComponent<engine::ui::Button>();
            engine::Ref<engine::SceneObject> itemRef(&item);
            // A file problem takes precedence over the lock. The zero-based index equals the
            // printed number of the level before: the button reading 5 has index 4 and says to win
            // level 4.
            const std::string why = !problem.empty()
                                        ? std::string(N_("This level cannot be loaded"))
                                        : Fill(world(), N_("Locked: win level %s first"), {std::to_string(index)});
            refusal.onClick.subscribe([itemRef, why] {
                if (engine::SceneObject* o = itemRef.get(); o && !o->destroyed()) RefuseTap(*o, why);
            });
        }
    }
    if (engine::SceneObject* number = item.findChild("Text_LevelNumber"))
        if (auto* t = number->getComponent<engine::ui::Text>()) t->text = std::to_string(index + 1);
    if (!button) return;
    engine::Ref<Screen_LevelSelect> self(this);
    engine::Ref<engine::SceneObject> buttonObject(&item);
    // The handler holds refs instead of raw pointers and checks them at the tap, since the screen
    // or the button may be gone by then.
    button->onClick.subscribe([self, buttonObject] {
        Screen_LevelSelect* s = self.get();
        engine::SceneObject* b = buttonObject.get();
        if (s && b && !s->object().destroyed()) s->LevelButtonClicked(*b);
    });
}

void Screen_LevelSelect::LevelButtonClicked(const engine::SceneObject& button) {
    if (SceneChangeUnderWay(world())) return;  // the level under the cover stays the one chosen
    LevelsManager* manager = LevelsManager::Instance(world());
    if (!manager || !levels) return;
    int index = -1;
    const std::string& name = button.name();
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name has to be a number: "12" is accepted, while "12a" stops early and gives no
    // level.
    Level* level = ec == std::errc() && end == name.data() + name.size() ? levels->at(index) : nullptr;
    if (!level) return;
    // Set before the load, as LoadGameScene passes no level itself.
    manager->currentSelectedLevel = level;
    PlayButtonFeedback(world());
    LoadGameScene();
}

void Screen_LevelSelect::Button_LetsGoClicked() {
    if (SceneChangeUnderWay(world())) return;
    LevelsManager* manager = LevelsManager::Instance(world());
    if (!manager) return;
    const LevelType mode = ShownMode(world());
    Level* next = manager->GetNextLevel(mode);
    const std::string problem = next ? CheckLevelFile(world(), *next) : "the mode has no level to play";
    if (!problem.empty()) {
        // Only a problem that differs from the last one logged is written, so repeated presses
        // with the same cause add one line.
        if (problem != lastRefusal_) engine::log::warn("Menu", "the next level cannot be started: " + problem);
        lastRefusal_ = problem;
    } else {
        manager->currentSelectedLevel = next;
        LoadGameScene();
    }
    // Sound and haptic follow a refused press too, so the button answers either way.
    if (ZQSoundManager* sound = ZQSoundManager::Instance(world())) sound->Play(SoundType::LetsGo);
    GiveMediumHaptic(world());
}

void Screen_LevelSelect::LoadGameScene() {
    const AppDataManager* app = AppDataManager::Instance(world());
    if (ZQSceneTransitioner* t = ZQSceneTransitioner::Instance(world()))
        t->LoadScene(app ? app->SCENE_GAMEPLAY : "GamePlay");
    // The advert is requested after the scene change has been asked for, and also when there is no
    // transitioner.
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world())) ads->ShowInterstitial();
}

}  // namespace game
