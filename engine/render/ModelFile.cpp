/*
 * Reads a model file through Assimp into a Model holding one mesh per group and material, with
 * node transforms baked into the vertices. LoadModel looks in a map of kept models and calls
 * ReadModelFile on a miss; that imports the file, lets Builder walk the node tree and turns each
 * gathered mesh into a part with its material's colour. Failures found on the way end in
 * StandInModel, so the caller still gets something to draw. The library's functions, the import
 * lock and the map are shared by the whole process.
 */
#include "engine/render/ModelFile.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// The model library is loaded when the first model is read, not with the program: it is by far
// the largest library the game links (tens of thousands of relocations, and a mesh-compression
// and a zip library of its own), and loading it before main() lengthened every start. A window
// run reads its first models on the helper thread that builds the first scene while the window
// opens, so there the loading costs the first frame nothing. Its plain C functions, looked up once.
struct ModelLibrary {
    // decltype only borrows each type from the Assimp headers; it does not call or link the
    // function, so the pointers can be filled at run time.
    decltype(&::aiCreatePropertyStore) createProperties = nullptr;
    decltype(&::aiReleasePropertyStore) releaseProperties = nullptr;
    decltype(&::aiSetImportPropertyInteger) setInteger = nullptr;
    decltype(&::aiImportFileExWithProperties) importFile = nullptr;
    decltype(&::aiReleaseImport) releaseImport = nullptr;
    decltype(&::aiGetErrorString) errorString = nullptr;
    decltype(&::aiGetMaterialString) materialString = nullptr;
    decltype(&::aiGetMaterialColor) materialColor = nullptr;
    std::string problem;  // empty when every function was found
};

// The pointers are used long after the local `so` is gone, so they rely on the library staying
// loaded.
ModelLibrary loadModelLibrary() {
    ModelLibrary lib;
    SharedLibrary so(TANKER_ASSIMP_SONAME, "the model library");
    so.find("aiCreatePropertyStore", lib.createProperties);
    so.find("aiReleasePropertyStore", lib.releaseProperties);
    so.find("aiSetImportPropertyInteger", lib.setInteger);
    so.find("aiImportFileExWithProperties", lib.importFile);
    so.find("aiReleaseImport", lib.releaseImport);
    so.find("aiGetErrorString", lib.errorString);
    so.find("aiGetMaterialString", lib.materialString);
    so.find("aiGetMaterialColor", lib.materialColor);
    lib.problem = so.problem();
    return lib;
}

// The static is built once, even when several threads arrive together. A failed load is kept too,
// so later reads report the same problem.
const ModelLibrary& modelLibrary() {
    static const ModelLibrary lib = loadModelLibrary();
    return lib;
}

// The library's last error is one for the whole process: a read and the look at its error are
// kept together.
std::mutex& importMutex() {
    static std::mutex m;
    return m;
}

// One imported file, released when it goes.
struct Imported {
    // Owns the scene, which must go back to the library that allocated it. Node, mesh and material
    // pointers taken from it last only as long as this object, and a copy would release the same
    // scene twice.
    const ModelLibrary& lib;
    const aiScene* scene = nullptr;
    std::string error;
    ~Imported() {
        if (scene) lib.releaseImport(scene);
    }
};

glm::mat4 toGlm(const aiMatrix4x4& m) {
    // Assimp's matrices are row-major, glm's column-major.
    return glm::mat4(m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4);
}

struct Material {
    std::string name;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    bool unlit = false;
};

// The base colour is tried first, then the diffuse one; alpha is set to 1 whichever is found. An
// emission of (0, 0.02, 0) is enough to make the material unlit, as its brightest channel passes
// 0.01. A null material gives the defaults.
Material materialOf(const ModelLibrary& lib, const aiMaterial* m) {
    Material out;
    if (!m) return out;
    aiString name;
    if (lib.materialString(m, AI_MATKEY_NAME, &name) == AI_SUCCESS) out.name = name.C_Str();
    aiColor4D c;
    if (lib.materialColor(m, AI_MATKEY_BASE_COLOR, &c) == AI_SUCCESS ||
        lib.materialColor(m, AI_MATKEY_COLOR_DIFFUSE, &c) == AI_SUCCESS)
        out.color = {c.r, c.g, c.b, 1.0f};
    aiColor4D e;
    if (lib.materialColor(m, AI_MATKEY_COLOR_EMISSIVE, &e) == AI_SUCCESS) out.unlit = std::max({e.r, e.g, e.b}) > 0.01f;
    return out;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Builder {
    const aiScene& scene;
    // Per group and material: the mesh being gathered, in the order first met.
    std::vector<std::pair<std::pair<std::string, unsigned>, std::shared_ptr<MeshData>>> meshes;
    std::string problem;

    // The returned reference points into the vector and dies when the next entry is added; the
    // MeshData behind it stays where it is.
    std::shared_ptr<MeshData>& meshFor(const std::string& group, unsigned material) {
        for (auto& [key, mesh] : meshes)
            if (key.first == group && key.second == material) return mesh;
        meshes.push_back({{group, material}, std::make_shared<MeshData>()});
        meshes.back().second->name = group;
        return meshes.back().second;
    }

    // Walks the tree depth first, carrying the transform down. An empty `group` means none is
    // chosen yet, so each child offers its own name; below a named group that name is kept. A
    // problem stops the loops at every level.
    void add(const aiNode& node, const glm::mat4& parent, const std::string& group) {
        const glm::mat4 world = parent * toGlm(node.mTransformation);
        // The inverse transpose keeps normals perpendicular under uneven scaling: with x doubled,
        // the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the stretched surface.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        for (unsigned i = 0; i < node.mNumMeshes && problem.empty(); ++i) {
            const aiMesh* mesh = scene.mMeshes[node.mMeshes[i]];
            if (!mesh || !(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
            MeshData& out = *meshFor(group, mesh->mMaterialIndex);
            // Indices count from 0 in each source mesh, but several may be gathered into one: with
            // 24 vertices already there, index 5 becomes 29.
            const auto base = static_cast<std::uint32_t>(out.positions.size());
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                const aiVector3D& p = mesh->mVertices[v];
                const glm::vec3 at = glm::vec3(world * glm::vec4(p.x, p.y, p.z, 1.0f));
                glm::vec3 n{0, 1, 0};
                if (mesh->mNormals)
                    n = normalMatrix * glm::vec3(mesh->mNormals[v].x, mesh->mNormals[v].y, mesh->mNormals[v].z);
                if (!finite(at)) {
                    problem = "a vertex is not a number";
                    return;
                }
                out.positions.push_back(at);
                // A zero or non-finite normal, such as a flattened transform gives, cannot be
                // normalised and becomes straight up. Positions, normals and UVs must stay equally
                // long.
                out.normals.push_back(glm::length(n) > 0.0f && finite(n) ? glm::normalize(n) : glm::vec3(0, 1, 0));
                out.uvs.emplace_back(0.0f);
            }
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                const aiFace& face = mesh->mFaces[f];
                if (face.mNumIndices != 3) continue;
                for (unsigned k = 0; k < 3; ++k) {
                    // Checked before the base is added, since an index too large could otherwise
                    // reach vertices of a mesh gathered later.
                    if (face.mIndices[k] >= mesh->mNumVertices) {
                        problem = "a triangle names a vertex the mesh lacks";
                        return;
                    }
                    out.indices.push_back(base + face.mIndices[k]);
                }
            }
        }
        for (unsigned c = 0; c < node.mNumChildren && problem.empty(); ++c) {
            const aiNode& child = *node.mChildren[c];
            // The root's children are the groups; a model of one node is its own group.
            add(child, world, group.empty() ? std::string(child.mName.C_Str()) : group);
        }
    }
};

}  // namespace

std::size_t Model::triangleCount() const {
    std::size_t n = 0;
    for (const ModelPart& p : parts) n += p.mesh ? p.mesh->triangleCount() : 0;
    return n;
}

// The pointers lead into `parts`, so they hold only while the model lives and its parts are not
// changed.
std::vector<const ModelPart*> Model::group(const std::string& name) const {
    std::vector<const ModelPart*> out;
    for (const ModelPart& p : parts)
        if (p.group == name) out.push_back(&p);
    return out;
}

Model StandInModel(const std::filesystem::path& file, const ModelBox& expected, std::string problem) {
    Model m;
    m.file = file;
    m.standIn = true;
    m.problem = std::move(problem);
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "stand-in";
    glm::mat4 at(1.0f);
    at[3] = glm::vec4(expected.center, 1.0f);
    mesh->append(*meshes::box(expected.size), at);
    m.parts.push_back({expected.group, "stand-in", std::move(mesh), kStandInColor, true});
    m.boundsMin = expected.center - expected.size * 0.5f;
    m.boundsMax = expected.center + expected.size * 0.5f;
    return m;
}

Model ReadModelFile(const std::filesystem::path& file, const ModelBox& expected) {
    auto fail = [&](const std::string& why) {
        log::error("Models", file.string() + ": " + why + "; drawing a magenta stand-in");
        return StandInModel(file, expected, why);
    };
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return fail("no such model file");

    const ModelLibrary& lib = modelLibrary();
    if (!lib.problem.empty()) return fail(lib.problem);
    Imported imported{lib, nullptr, {}};
    {
        // Held until the error text is copied into a string, because another thread's import could
        // replace it.
        std::lock_guard lock(importMutex());
        aiPropertyStore* properties = lib.createProperties();
        // Lines and points are left out: the renderer draws triangles only.
        lib.setInteger(properties, AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
        imported.scene = lib.importFile(file.string().c_str(),
                                        aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_ValidateDataStructure,
                                        nullptr, properties);
        lib.releaseProperties(properties);
        if (!imported.scene) {
            const char* why = lib.errorString();
            imported.error = why ? why : "";
        }
    }
    const aiScene* scene = imported.scene;
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode)
        return fail(std::string("not a readable model (") + (!imported.error.empty() ? imported.error : "no scene") +
                    ")");

    Builder b{*scene, {}, {}};
    const aiNode& root = *scene->mRootNode;
    // A root with meshes of its own passes its name down to all its descendants; otherwise the
    // empty name lets its children name the groups.
    b.add(root, glm::mat4(1.0f), root.mNumMeshes > 0 ? std::string(root.mName.C_Str()) : std::string());
    if (!b.problem.empty()) return fail(b.problem);

    Model m;
    m.file = file;
    // Starts inside out, so the first vertex sets both corners.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (auto& [key, mesh] : b.meshes) {
        // Skipped before the bounds are taken, so vertices without triangles do not widen them.
        if (mesh->indices.empty()) continue;
        for (const glm::vec3& p : mesh->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const Material mat =
            materialOf(lib, key.second < scene->mNumMaterials ? scene->mMaterials[key.second] : nullptr);
        m.parts.push_back({key.first, mat.name, std::move(mesh), mat.color, mat.unlit});
    }
    // Must come before the bounds are stored: without parts they are still inside out.
    if (m.parts.empty()) return fail("the model has no triangles");
    m.boundsMin = lo;
    m.boundsMax = hi;
    return m;
}

namespace {
std::mutex& keptMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<const Model>>& kept() {
    static std::map<std::string, std::shared_ptr<const Model>> models;
    return models;
}
}  // namespace

// Normalising makes "a/../b.glb" and "b.glb" one key without touching the disk. The lock is held
// during the read, so two threads wanting the same file read it once, though others wait
// meanwhile. `expected` matters only on the first load.
std::shared_ptr<const Model> LoadModel(const std::filesystem::path& file, const ModelBox& expected) {
    const std::string key = file.lexically_normal().string();
    std::lock_guard lock(keptMutex());
    auto& models = kept();
    if (auto it = models.find(key); it != models.end()) return it->second;
    auto model = std::make_shared<const Model>(ReadModelFile(file, expected));
    models.emplace(key, model);
    return model;
}

// Models still held by callers live on through their shared pointers; the next LoadModel reads the
// file again.
void ForgetModels() {
    std::lock_guard lock(keptMutex());
    kept().clear();
}

}  // namespace engine
