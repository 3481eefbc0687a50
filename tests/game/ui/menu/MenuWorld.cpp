/*
 * Looks up the text of an active control, answering a readable placeholder when there is none, so
 * comparisons fail legibly.
 */
#include "tests/game/ui/menu/MenuWorld.h"

#include "engine/ui/Text.h"

namespace menutest {

std::string MenuWorld::text(const std::string& name) {
    engine::SceneObject* o = engine::ui::findActiveControl(world(), name);
    auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
    return t ? t->text : "<no text '" + name + "'>";
}

}  // namespace menutest
