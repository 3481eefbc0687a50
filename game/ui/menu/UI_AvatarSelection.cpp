/*
 * Fills the grid with one cell for each catalogue avatar and names each cell by its avatar's ID.
 * SelectAvatar reads that name back from a tapped cell, and CellOf searches by it. A refresh or an
 * accepted tap starts SelectAvatarObject, which after a short wait sets vTarget and isMoving;
 * onFixedUpdate then carries the marker over and parks it in the cell. The marker therefore
 * changes parent between panel and cell, and it must be back in the panel before the cells are
 * destroyed or a glide begins.
 */
#include "game/ui/menu/UI_AvatarSelection.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Tweener.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/GameContext.h"
#include "game/data/Language.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/framework/TopBar.h"

#include <charconv>
#include <cmath>
#include <string>

namespace game {
namespace {

// A cell without a child at this path is left as it is, so a template may omit a badge.
void SetActive(engine::SceneObject& cell, const char* path, bool on) {
    if (engine::SceneObject* o = cell.findChild(path)) o->setActive(on);
}

// Vector3.Slerp as the marker's glide uses it: the direction turns by its share of the angle
// and the length changes linearly.
glm::vec3 Slerp(glm::vec3 a, glm::vec3 b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, and dividing by its length would
    // fail, so the two points are mixed linearly.
    if (la < 1e-6f || lb < 1e-6f) return glm::mix(a, b, t);
    const glm::vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product slightly past 1, where acos returns NaN.
    const float cosAngle = glm::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    glm::vec3 dir;
    // For nearly parallel directions sin(angle) approaches 0 and cannot be divided by; a
    // normalised mix gives practically the same direction.
    if (angle < 1e-4f) {
        dir = glm::normalize(glm::mix(da, db, t));
    } else {
        const float s = std::sin(angle);
        dir = (std::sin((1.0f - t) * angle) / s) * da + (std::sin(t * angle) / s) * db;
    }
    // With lengths 100 and 200 and t = 0.15 the result is 115 long, whatever the angle.
    return dir * (la + (lb - la) * t);
}

}  // namespace

void UI_AvatarSelection::onStart() {
    if (const AvatarManager* avatars = AvatarManager::Instance(world())) currentAvatar = avatars->GetCurrentAvatarID();
    RefreshAvatars();
    built_ = true;
}

// Until onStart has built the grid there is no cell to find, so built_ holds the routine back;
// ShowAvatars starts the first one.
void UI_AvatarSelection::onEnable() {
    // A glide cut short by closing the screen picks up again when it reopens.
    if (built_) startRoutine(SelectAvatarObject());
}

void UI_AvatarSelection::SetTopBarAvatar() const {
    if (TopBar* bar = TopBar::Instance(world()))
        if (engine::ui::Image* image = bar->Image_AvatarButton.get())
            image->picture = std::string(TopBar::kAvatarPictureFolder) + std::to_string(currentAvatar);
}

// Cleaning comes first because ShowAvatars appends to avatarObjects.
void UI_AvatarSelection::RefreshAvatars() {
    CleanAvatars();
    ShowAvatars();
    SetTopBarAvatar();
    if (TopBar* bar = TopBar::Instance(world()))
        if (const AppDataManager* app = AppDataManager::Instance(world())) bar->UpdateUI(app->COINS());
}

// Returns the centre of the object measured from the panel's min corner: a panel starting at (100,
// 50) and a centre at (480, 260) give (380, 210). Without a grid or panel the result is zero.
glm::vec3 UI_AvatarSelection::InPanel(const engine::SceneObject& o) const {
    engine::SceneObject* grid = gridContainer.get();
    engine::SceneObject* panel = grid ? grid->parent() : nullptr;
    if (!panel) return glm::vec3(0.0f);
    const engine::ui::Rect p = engine::ui::canvasRectOf(*panel);
    const engine::ui::Rect r = engine::ui::canvasRectOf(o);
    const glm::vec2 at = r.centre() - p.min;
    return {at.x, at.y, 0.0f};
}

void UI_AvatarSelection::MoveMarkerToPanel() {
    engine::SceneObject* marker = imageSelected.get();
    engine::SceneObject* grid = gridContainer.get();
    engine::SceneObject* panel = grid ? grid->parent() : nullptr;
    if (!marker || !panel || marker->parent() == panel) return;
    // Keeps its place on screen: anchored at the panel's top left, at its current centre.
    const glm::vec3 at = InPanel(*marker);
    marker->setParent(panel);
    if (auto* w = marker->getComponent<engine::ui::Widget>()) {
        // With these anchors and a centred pivot the widget's position is in the same frame as
        // InPanel's result, which lets onFixedUpdate interpolate between it and vTarget.
        w->setAnchors({0, 0}, {0, 0});
        w->pivot = {0.5f, 0.5f};
        w->setPosition({at.x, at.y});
    }
}

void UI_AvatarSelection::CleanAvatars() {
    MoveMarkerToPanel();  // out of the grid, so it outlives the cells
    for (auto& ref : avatarObjects)
        if (engine::SceneObject* o = ref.get(); o && !o->destroyed()) world().destroy(*o);
    avatarObjects.clear();
}

void UI_AvatarSelection::ShowAvatars() {
    const AvatarManager* avatars = AvatarManager::Instance(world());
    engine::SceneObject* grid = gridContainer.get();
    if (!avatars || !grid || !itemAvatar) return;
    int n = 0;
    for (const UserAvatar& entry : avatars->avatars) {
        engine::SceneObject& cell =
            world().instantiate([&](engine::World&) -> engine::SceneObject& { return itemAvatar(*grid); });
        cell.transform().scale = glm::vec3(1.0f);
        // The grid's layout: rows of `columns` cells, centred in the container.
        if (auto* w = cell.getComponent<engine::ui::Widget>()) {
            const int count = static_cast<int>(avatars->avatars.size());
            // Rounds up, so 10 avatars in 8 columns take (10 + 7) / 8 = 2 rows. The column count
            // must be at least 1.
            const int rows = (count + columns - 1) / columns;
            const int row = n / columns, col = n % columns;
            const int inRow = std::min(columns, count - row * columns);
            w->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // Each row is centred by its own number of cells. In the example above the second row
            // holds 2, placed at x = -95 and 95 with a step of 190, and the rows lie at y = -105
            // and 105.
            w->setPosition({(static_cast<float>(col) - (static_cast<float>(inRow) - 1.0f) * 0.5f) * cellStep.x,
                            (static_cast<float>(row) - (static_cast<float>(rows) - 1.0f) * 0.5f) * cellStep.y});
        }
        ++n;
        if (auto* portrait = cell.getComponent<engine::ui::Image>())
            portrait->picture = std::string(TopBar::kAvatarPictureFolder) + std::to_string(entry.ID);
        avatarObjects.emplace_back(&cell);

        // A price of 0 hides both badges whatever the type.
        if (avatars->DoesUserOwnAvatar(entry.ID) || entry.price == 0) {
            SetActive(cell, "Image_Watch", false);
            SetActive(cell, "Image_Buy", false);
        } else if (entry.type == UserAvatar::BuyType::SOFT || entry.type == UserAvatar::BuyType::HARD) {
            SetActive(cell, "Image_Watch", false);
            SetActive(cell, "Image_Buy", true);
            if (engine::SceneObject* cost = cell.findChild("Image_Buy/Text_Cost"))
                if (auto* t = cost->getComponent<engine::ui::Text>()) t->text = engine::withThousands(entry.price);
            SetActive(cell, "Image_Buy/Image_Gem", entry.type == UserAvatar::BuyType::HARD);
            SetActive(cell, "Image_Buy/Image_Coins", entry.type == UserAvatar::BuyType::SOFT);
        } else {
            SetActive(cell, "Image_Watch", true);
            SetActive(cell, "Image_Buy", false);
        }
        // Runs after the badge choice above so that it overrides it: the current avatar shows no
        // badge even if it is not owned.
        if (entry.ID == currentAvatar) {
            SetActive(cell, "Image_Watch", false);
            SetActive(cell, "Image_Buy", false);
        }
        cell.setName(std::to_string(entry.ID));
        cell.setActive(true);
    }
    startRoutine(SelectAvatarObject());
}

void UI_AvatarSelection::SelectAvatar(engine::SceneObject* id) {
    AvatarManager* avatars = AvatarManager::Instance(world());
    if (!id || !avatars) return;
    int avatarID = 0;
    const std::string& name = id->name();
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), avatarID);
    // The whole name must be a number: "12" passes, while "12a" stops early and an empty name
    // gives an error, and both are ignored.
    if (ec != std::errc() || end != name.data() + name.size()) return;
    const UserAvatar* entry = avatars->GetAvatar(avatarID);
    if (!entry) return;
    if (avatars->DoesUserOwnAvatar(avatarID)) {
        avatars->SetCurrentAvatar(avatarID);
        // Read back from the manager, so the screen follows what it holds and not what was asked
        // for.
        currentAvatar = avatars->GetCurrentAvatarID();
        SetTopBarAvatar();
        if (TopBar* bar = TopBar::Instance(world()))
            if (const AppDataManager* app = AppDataManager::Instance(world())) bar->UpdateUI(app->COINS());
    } else if (entry->type == UserAvatar::BuyType::SOFT) {
        // Checked before the transaction opens; a refusal returns without starting the marker's
        // routine.
        if (!avatars->CanUserBuyItem(entry->price, 0)) {
            RefuseTap(*id, N_("Not enough coins for this avatar"));
            return;
        }
        // The price and the avatar are one commit.
        Prefs(world()).transaction([&] {
            engine::log::game("Buying avatar");
            avatars->BuyAvatar(avatarID, entry->price, 0);
        });
        currentAvatar = avatars->GetCurrentAvatarID();
        // This destroys every old cell, the tapped one included, so id must not be used from here
        // on.
        RefreshAvatars();
    } else {
        // A WATCH or HARD avatar not owned cannot be had here: the tap changes nothing.
        RefuseTap(*id, N_("This avatar cannot be picked yet"));
        return;
    }
    startRoutine(SelectAvatarObject());
}

void UI_AvatarSelection::Button_Back() {
    if (GUIManager* gui = GUIManager::Instance(world())) gui->Back();
}

// Skips cells already destroyed and returns null when no live cell carries the ID; callers have to
// test for that.
engine::SceneObject* UI_AvatarSelection::CellOf(int id) const {
    const std::string name = std::to_string(id);
    for (const auto& ref : avatarObjects)
        if (engine::SceneObject* o = ref.get(); o && !o->destroyed() && o->name() == name) return o;
    return nullptr;
}

// Cell and marker are looked up after the wait, not before, because the grid may be rebuilt or
// another avatar chosen in the meantime.
engine::Routine UI_AvatarSelection::SelectAvatarObject() {
    co_await engine::WaitSeconds{0.1f};
    engine::SceneObject* cell = CellOf(currentAvatar);
    engine::SceneObject* marker = imageSelected.get();
    // No cell for the current avatar (it left the catalogue): the marker stays where it is.
    if (!cell || !marker) co_return;
    SetActive(*cell, "Image_Buy", false);
    SetActive(*cell, "Image_Watch", false);
    vTarget = InPanel(*cell);
    marker->setActive(true);
    // A marker parked in a cell holds a position relative to that cell, so it returns to the panel
    // before isMoving lets onFixedUpdate read it.
    MoveMarkerToPanel();
    isMoving = true;
}

void UI_AvatarSelection::onFixedUpdate() {
    if (!isMoving) return;
    engine::SceneObject* marker = imageSelected.get();
    auto* w = marker ? marker->getComponent<engine::ui::Widget>() : nullptr;
    if (!w) {
        isMoving = false;
        return;
    }
    const glm::vec2 p = w->position();
    const glm::vec3 next = Slerp({p.x, p.y, 0.0f}, vTarget, kGlideFactor);
    w->setPosition({next.x, next.y});
    if (glm::distance(next, vTarget) < kParkDistance) {
        isMoving = false;
        if (engine::SceneObject* cell = CellOf(currentAvatar)) {
            // Once a child of the cell, the marker is centred by zero offsets from centre anchors.
            // If the cell is gone, it stays in the panel where the glide ended.
            marker->setParent(cell);
            w->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            w->setPosition({0.0f, 0.0f});
        }
    }
}

}  // namespace game
