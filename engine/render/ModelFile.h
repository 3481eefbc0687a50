#pragma once
// Models made outside the game (content/models/*.glb, glTF binary) read into the renderer's
// meshes and flat colours. A model is a few named groups (its top-level nodes), each split into
// one mesh per material, so a part of the game's scene can carry its group's meshes as plain
// MeshRenderers; a material that glows (an emission colour) is drawn unlit, as lamps are.
//
// Files are read when a level or menu is built, never per frame: LoadModel keeps every model it
// has read, so building the same truck again shares the meshes (and their GPU copies). A missing
// or broken file is named in the log and replaced by a magenta box of the size the caller
// expects, so the game goes on with a visible gap rather than a crash or an invisible part.

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ModelPart {
    std::string group;     // the top-level node the mesh came from
    std::string material;  // its material's name ("paint": a colour the game gives it)
    std::shared_ptr<const MeshData> mesh;
    glm::vec4 color{1.0f};
    bool unlit = false;
};

// Where the model is expected to stand, for the stand-in: a box and the group it belongs to.
struct ModelBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    std::string group;
};

struct Model {
    std::filesystem::path file;
    std::vector<ModelPart> parts;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    bool standIn = false;  // the file could not be used; the parts are the magenta box
    std::string problem;   // why, for a stand-in

    std::size_t triangleCount() const;
    // The parts of one group (empty when the model has none).
    std::vector<const ModelPart*> group(const std::string& name) const;
};

inline constexpr glm::vec4 kStandInColor{1.0f, 0.0f, 1.0f, 1.0f};

// Reads a model file afresh. Never throws: a file that is missing, unreadable, not a model or
// without a single triangle gives the stand-in, with the reason logged under the file's name.
Model ReadModelFile(const std::filesystem::path& file, const ModelBox& expected);

// The stand-in alone: a magenta box filling `expected`.
Model StandInModel(const std::filesystem::path& file, const ModelBox& expected, std::string problem);

// ReadModelFile once per file for the life of the program; later calls share the first result
// (a broken file is logged once, and its stand-in kept, until ForgetModels).
std::shared_ptr<const Model> LoadModel(const std::filesystem::path& file, const ModelBox& expected);
// Drops every kept model (tests that rewrite a file between loads).
void ForgetModels();

}  // namespace engine
