#pragma once
// Installs the advertising layer on a world:
//
//   - the two network sandboxes as world services taking part in the frame (once per world),
//     set up from the "sandbox" part of content/ads.json;
//   - the app-wide object "ZQAdsManager" with the manager and both adapters, their settings
//     from content/ads.json in the world's content folder (game::Context).
//
// Call it while building the first scene (or any scene: with a live manager it only returns
// that one). The manager starts the networks on its first frame and asks for the first rectangle,
// banner, interstitial and rewarded video one second of real time later.

namespace engine {
class World;
}

namespace game {

class ZQAdsManager;

// The manager (registered as ZQAdsManager::Instance(world()) once its object has been created).
ZQAdsManager* CreateAdsManager(engine::World& world);

// Only the two sandboxes, set up from the "sandbox" part of content/ads.json (tests, or a scene that
// builds its own ads object).
void InstallAdSandboxes(engine::World& world);

}  // namespace game
