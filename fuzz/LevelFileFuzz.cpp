// Feeds arbitrary bytes to the level-file reader as the text of a level file. Whatever the bytes,
// the reader must answer with a level or a list of mistakes: no crash, no read out of bounds, no
// leak, no unbounded work.

#include "engine/core/Log.h"
#include "game/gameplay/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::LevelLoadResult result = game::ParseLevelFile(text, "levels/fuzz.json");
    // Exactly one of the two answers.
    if (result.file.has_value() == !result.problem.empty()) __builtin_trap();
    return 0;
}
