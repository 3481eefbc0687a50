#include "game/data/AvatarManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"

namespace game {

std::string AvatarManager::UnlockedKey(int avatarID) { return kUnlockedKeyPrefix + std::to_string(avatarID); }

void AvatarManager::onCreate() {
    // Only a manager already registered and alive sends this one away; counting every manager in
    // the scene would make both copies leave.
    instance_.registerOrDestroy(this);
}

void AvatarManager::onDestroy() { instance_.release(this); }

engine::PreferenceStore& AvatarManager::store() const { return Prefs(world()); }

int AvatarManager::GetCurrentAvatarID() const { return store().getInt(kCurrentAvatarKey, 0); }

void AvatarManager::SetCurrentAvatar(int id) { store().setInt(kCurrentAvatarKey, id); }

const UserAvatar* AvatarManager::GetAvatar(int id) const {
    for (const UserAvatar& a : avatars)
        if (a.ID == id) return &a;
    return nullptr;
}

bool AvatarManager::DoesUserOwnAvatar(int avatarID) const {
    const UserAvatar* avatar = GetAvatar(avatarID);
    if (avatar && avatar->type != UserAvatar::BuyType::WATCH && avatar->price == 0) return true;
    // An ID outside the catalogue is owned only if something stored it so.
    return store().getInt(UnlockedKey(avatarID), 0) == 1;
}

bool AvatarManager::CanUserBuyItem(int coins, int gems) {
    const int storedCoins = store().getInt(AppDataManager::kCoinsKey, AppDataManager::kDefaultCoins);
    const int storedGems = store().getInt(kGemsKey, 0);
    if (storedCoins < coins || storedGems < gems) {
        engine::log::game("HH");
        return false;
    }
    AppDataManager* app = AppDataManager::Instance(world());
    if (!app) {
        // Without the coin holder the price could not be taken, so nothing is sold.
        engine::log::error("Avatars", "no AppDataManager is alive to take the coins; nothing is bought");
        return false;
    }
    // A price the store could not take is not a sale.
    return app->AddCoins(-static_cast<std::int64_t>(coins));
}

void AvatarManager::BuyAvatar(int avatarID, int /*coins*/, int /*gems*/) {
    SetCurrentAvatar(avatarID);
    store().setInt(UnlockedKey(avatarID), 1);
}

void AvatarManager::UnlockAvatar(int avatarID) { store().setInt(UnlockedKey(avatarID), 1); }

}  // namespace game
