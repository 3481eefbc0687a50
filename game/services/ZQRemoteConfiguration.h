#pragma once
// Tells the player when a newer version of the game has been published: fetches the remote
// settings each time the component is switched on, compares the published version with the
// running one and, when the published one is higher, asks PopupView on the same object for the
// update box.

#include "engine/core/Component.h"
#include "engine/platform/HttpTransport.h"
#include "engine/platform/RemoteConfig.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class ZQRemoteConfiguration : public engine::Component {
public:
    // Targeting attributes the service accepts; the game sends none.
    struct userAttribute {};
    struct appAttribute {};

    std::string keyString = "UpdatedVersion";
    float updateVersion = 0.0f;

    // For tests: the transfer used by the next client (none: libcurl).
    std::function<std::unique_ptr<engine::HttpTransport>()> transportFactory;

    void FetchConfigData();
    void RemoteFetchComplete(const engine::RemoteConfigAnswer& response);
    void ShowUpdatePopup();
    void OpenStoreLink();

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    // The client of the last fetch, for looking at what arrived.
    const engine::RemoteConfigClient* client() const { return client_.get(); }

    // The running app's version as the comparison reads it: a single decimal number, else 0.
    static float AppVersionNumber(const std::string& version);

private:
    std::unique_ptr<engine::RemoteConfigClient> client_;
};

}  // namespace game
