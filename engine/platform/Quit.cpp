#include "engine/platform/Quit.h"

#include "engine/core/Log.h"

namespace engine {

void QuitRequest::request(std::string_view reason) {
    // Several parts may ask in the same frame; the first one says why.
    if (requested_) return;
    requested_ = true;
    reason_ = std::string(reason);
    log::info("Platform", reason_.empty() ? std::string("quit requested") : "quit requested: " + reason_);
}

void QuitRequest::clear() {
    requested_ = false;
    reason_.clear();
}

}  // namespace engine
