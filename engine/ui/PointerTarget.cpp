/*
 * Combines a control's own switches with the limits set by groups above.
 */
#include "engine/ui/PointerTarget.h"

#include "engine/ui/UiTree.h"

namespace engine::ui {

bool PointerTarget::acceptsInput() const {
    return interactable && isActiveAndEnabled() && groupsAllowInteraction(object());
}

}  // namespace engine::ui
