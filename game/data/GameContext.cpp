/*
 * Looks up the world's context and store, and on first use registers a default for whichever is
 * missing, so later calls get the same object.
 */
#include "game/data/GameContext.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/data/ContentFolder.h"

#include <memory>

namespace game {

const GameContext& Context(engine::World& world) {
    if (auto* c = world.service<GameContext>()) return *c;
    auto ctx = std::make_shared<GameContext>();
    ctx->contentDir = FindBuiltInContent(ExecutableDir());
    // The source tree's content folder is the fallback when none is found from the executable's
    // folder.
    if (ctx->contentDir.empty()) ctx->contentDir = std::filesystem::path(TANKER_SOURCE_DIR) / "content";
    world.setService<GameContext>(ctx);
    return *ctx;
}

engine::PreferenceStore& Prefs(engine::World& world) {
    if (auto* s = world.service<engine::PreferenceStore>()) return *s;
    // Logged once per world, since the store registered below answers the next call.
    engine::log::warn("Store", "no store was set up; values live in memory for this run only");
    std::shared_ptr<engine::PreferenceStore> memory = std::make_shared<engine::MemoryStore>();
    world.setService<engine::PreferenceStore>(memory);
    return *memory;
}

}  // namespace game
