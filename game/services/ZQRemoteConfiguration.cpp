/*
 * Fetches the published version when the component is switched on and shows the update box if it
 * is higher than the running one. onEnable starts the fetch, onUpdate polls the client to move it
 * along, and the answer comes back through a callback to RemoteFetchComplete. onDisable cancels
 * what is still pending. Both versions pass through the same conversion to float before they are
 * compared.
 */
#include "game/services/ZQRemoteConfiguration.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Decimal.h"
#include "engine/platform/UrlOpener.h"
#include "game/data/GameContext.h"
#include "game/services/AppSettings.h"
#include "game/services/PopupView.h"

#include <cmath>
#include <limits>
#include <optional>

namespace game {
namespace {

// The versions are kept as 32-bit floats; a number beyond a float's range would turn infinite
// (and always "newer") on the way, so it counts as no number at all.
std::optional<float> AsFloat(std::optional<double> value) {
    // Written as a negated <= so that a NaN, for which every comparison is false, is refused along
    // with the infinities.
    if (!value || !(std::fabs(*value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace

float ZQRemoteConfiguration::AppVersionNumber(const std::string& version) {
    return AsFloat(engine::parseDecimal(version)).value_or(0.0f);
}

void ZQRemoteConfiguration::onEnable() { FetchConfigData(); }

void ZQRemoteConfiguration::onDisable() {
    // Dropping the subscription: an answer that arrives after this is never compared.
    if (client_ && client_->busy())
        engine::log::info("Update",
                          "switched off while the remote settings were being fetched; their answer is dropped");
    if (client_) client_->cancel();
}

void ZQRemoteConfiguration::onUpdate() {
    if (client_) client_->poll();
}

void ZQRemoteConfiguration::FetchConfigData() {
    // The client is built on the first fetch and reused after that, so later changes to the
    // settings or to transportFactory do not reach it.
    if (!client_) {
        const AppSettings& s = Settings(world());
        engine::RemoteConfigSettings rc;
        rc.address = s.remoteConfigAddress;
        rc.connectTimeout = s.remoteConnectTimeout;
        rc.totalTimeout = s.remoteTotalTimeout;
        rc.maxAnswerBytes = s.remoteMaxAnswerBytes;
        const auto& dataDir = Context(world()).dataDir;
        if (!dataDir.empty()) rc.cachePath = (dataDir / "remote-config.json").string();
        rc.userAgent = "tanker-haul/" + s.version;
        client_ = std::make_unique<engine::RemoteConfigClient>(std::move(rc),
                                                               transportFactory ? transportFactory() : nullptr);
    }
    userAttribute user;
    appAttribute app;
    (void)user;
    (void)app;
    engine::Ref<ZQRemoteConfiguration> self(this);
    // The callback holds a Ref instead of this, because the answer may come after the component is
    // freed or switched off; either way it is ignored.
    client_->fetch([self](const engine::RemoteConfigAnswer& response) {
        if (ZQRemoteConfiguration* c = self.get(); c && c->isActiveAndEnabled()) c->RemoteFetchComplete(response);
    });
}

void ZQRemoteConfiguration::RemoteFetchComplete(const engine::RemoteConfigAnswer& response) {
    // An answer of any other origin stops here, so it opens no box and updateVersion keeps its
    // previous value.
    if (response.origin != engine::ConfigOrigin::Remote) return;
    float appVersion = AppVersionNumber(Settings(world()).version);
    const std::optional<float> published = AsFloat(response.values.getDecimal(keyString));
    if (!published && response.values.has(keyString))
        engine::log::warn("Update",
                          "the remote setting " + keyString + " is not a finite decimal number; reading it as 0");
    updateVersion = published.value_or(0.0f);
    // Strictly greater: running "1.4" against a published 1.5 shows the box, while 1.4 against 1.4
    // does not. A missing or unreadable published value became 0 above, which is never higher than
    // a version of 0 or more.
    if (updateVersion > appVersion) ShowUpdatePopup();
}

void ZQRemoteConfiguration::ShowUpdatePopup() {
    if (auto* view = object().getComponent<PopupView>()) view->OnMessagePopUp();
}

void ZQRemoteConfiguration::OpenStoreLink() {
    // The address is ours, from the settings; the remote answer never supplies it.
    const AppSettings& s = Settings(world());
    std::string url = s.storeAppDetailsAddress + s.identifier;
    if (auto* opener = world().service<engine::UrlOpener>())
        opener->open(url);
    else
        engine::log::warn("Update", "no way to open addresses here; store page " + url);
}

}  // namespace game
