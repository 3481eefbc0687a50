#pragma once
// The avatar catalogue, the current avatar, which avatars the player owns, and coin purchases.
// One per scene: it is not kept across loads; the store carries the state from scene to scene.
// A manager destroys itself only when another live manager is already registered, so two copies
// never both go.

#include "engine/core/Component.h"
#include "game/data/Singleton.h"
#include "game/data/UserAvatar.h"

#include <string>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace game {

class AvatarManager : public engine::Component {
public:
    static constexpr const char* kCurrentAvatarKey = "SG_CURRENTAVATAR";
    static constexpr const char* kUnlockedKeyPrefix = "SG_ISAVATARUNLOCKED";
    static constexpr const char* kGemsKey = "SG_GEMS";

    static AvatarManager* Instance(const engine::World& world) { return instance_.get(world); }

    std::vector<UserAvatar> avatars;  // display order; set up with the scene, never changed

    int GetCurrentAvatarID() const;
    void SetCurrentAvatar(int id);
    // The first entry with this ID, or none.
    const UserAvatar* GetAvatar(int id) const;
    // A priced type with price 0 is free; otherwise owned through its stored key. WATCH avatars
    // are owned only through the key.
    bool DoesUserOwnAvatar(int avatarID) const;
    // With enough coins and gems: takes the coins (gems are compared, never taken) and answers
    // true. Otherwise changes nothing, logs "HH" and answers false.
    bool CanUserBuyItem(int coins, int gems);
    // Makes the avatar current and owned. Takes no payment: the caller paid through
    // CanUserBuyItem; coins and gems are not used.
    void BuyAvatar(int avatarID, int coins, int gems);
    // Owned, the current avatar unchanged.
    void UnlockAvatar(int avatarID);

    static std::string UnlockedKey(int avatarID);  // "SG_ISAVATARUNLOCKED" + ID

    void onCreate() override;
    void onDestroy() override;

private:
    engine::PreferenceStore& store() const;

    static constexpr InstanceSlot<AvatarManager> instance_{};
};

}  // namespace game
