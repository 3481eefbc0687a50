#pragma once
// The bar across the top of every screen: title, coin balance, avatar button, back, settings and
// the free-coins button. One per scene; screens switch it on and off and write its title.
// Every operation checks that the bar still exists (its scene may be going).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Singleton.h"

#include <cstdint>
#include <optional>

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AppDataManager;

class TopBar : public engine::Component {
public:
    static constexpr const char* kAvatarPictureFolder = "Avatars-assets/";
    static constexpr float kCoinCountSeconds = 1.0f;

    static TopBar* Instance(const engine::World& world) { return instance_.get(world); }

    engine::Ref<engine::ui::Text> text_topBarTitle;
    engine::Ref<engine::ui::Text> text_freeCurrencyReward;
    engine::Ref<engine::ui::Image> Image_AvatarButton;
    engine::Ref<engine::ui::Text> text_coins;
    engine::Ref<engine::SceneObject> buttonBack;

    // Refreshes avatar picture, free-coins amount and coin counter, counting from the balance
    // passed in to the current one over a second of real time.
    void UpdateUI(int previousCoinsValue);
    // The counter shows `balance` until the next UpdateUI, even if the bar only starts after
    // this call: a payout stored at once and counted up a moment later (the win screen) is
    // seen to arrive then, not before.
    void HoldCoins(int balance);

    void HideButtonBack();
    void ShowButtonBack();
    void Show();
    void Hide();

    void Button_SettingsClicked();
    void Button_BackClicked();
    void Button_AvatarClicked();
    void Button_AddFreeCoinsClicked();

    // The avatar the bar shows: the avatar manager's, or the stored one when the scene has none.
    int CurrentAvatarID() const;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    bool exists() const;
    void writeFreeReward();
    void writeAvatar();
    // Counts up every coin write from here on (the app-wide data manager may come after the bar).
    void listenForCoins();

    engine::Ref<AppDataManager> coinsSource_;
    std::uint64_t coinsListener_ = 0;

    std::optional<int> held_;  // the balance shown until the next count

    static constexpr InstanceSlot<TopBar> instance_{};
};

}  // namespace game
