// Every model the game ships loads with geometry inside the triangle budget docs/ASSETS.md gives
// it, and a model file that is missing or spoilt is named in the log and drawn as a magenta box
// of the expected size instead of stopping the game.

#include "engine/core/Log.h"
#include "engine/render/ModelFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path modelsDir() { return testsupport::sourceDir() / "content" / "models"; }

// The budget table of docs/ASSETS.md: "| `name.glb` | kit | triangles | ... |".
std::map<std::string, std::size_t> budgets() {
    // If the file cannot be opened the loop below never runs and the map comes back empty, which
    // the budget test asserts against.
    std::ifstream in(testsupport::sourceDir() / "docs" / "ASSETS.md");
    std::map<std::string, std::size_t> out;
    for (std::string line; std::getline(in, line);) {
        // The cells between the bars: model, kit, triangles, what.
        std::vector<std::string> cells;
        // A row that begins with a bar yields an empty first cell. "| `a.glb` | kit | 1,200 | x |"
        // splits into "", " `a.glb` ", " kit ", " 1,200 ", " x ", so the model is cell 1 and the
        // triangles are cell 3. Text before the first bar, or too few cells, means the line is not
        // a table row.
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        if (cells.size() < 4 || !cells[0].empty()) continue;
        const std::string& model = cells[1];
        // The name is what stands between the first and the last backtick. A heading or divider
        // row has none and is skipped, and a lone backtick gives close == open and is skipped too.
        const auto open = model.find('`'), close = model.rfind('`');
        if (open == std::string::npos || close <= open) continue;
        const std::string name = model.substr(open + 1, close - open - 1);
        if (!name.ends_with(".glb")) continue;
        // Keeping only the digits lets "1,200" read as 1200. All digits of the cell are run
        // together, so it must hold a single number.
        std::string digits;
        for (char c : cells[3])
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        // A row without digits makes no entry, so its file fails later for having no budget. If a
        // name stands in two rows, the later one counts.
        if (!digits.empty()) out[name] = std::stoul(digits);
    }
    return out;
}

const engine::ModelBox kTruckBox{{0.0f, 1.6f, 0.0f}, {2.3f, 3.2f, 6.5f}, "Body"};

TEST(ModelFile, EveryShippedModelLoadsWithGeometryWithinItsBudget) {
    const auto budget = budgets();
    ASSERT_FALSE(budget.empty()) << "docs/ASSETS.md has no budget table";
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(modelsDir()))
        if (entry.path().extension() == ".glb") files.insert(entry.path().filename().string());
    ASSERT_FALSE(files.empty());
    // Table and folder are checked both ways: here a budget without its file, in the loop below a
    // file without its budget.
    for (const auto& [name, _] : budget) EXPECT_TRUE(files.count(name)) << name << " has a budget but no file";
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        auto it = budget.find(name);
        // Must be an ASSERT, as the iterator is dereferenced further down. It ends the whole test,
        // so the files after this one are not looked at in that run.
        ASSERT_NE(it, budget.end()) << name << " has no triangle budget in docs/ASSETS.md";
        // Set up before the read, so that a complaint logged while loading is caught.
        engine::log::Capture log;
        const engine::Model m = engine::ReadModelFile(modelsDir() / name, kTruckBox);
        ASSERT_FALSE(m.standIn) << m.problem;
        EXPECT_FALSE(log.contains(name));
        EXPECT_GT(m.triangleCount(), 0u);
        EXPECT_LE(m.triangleCount(), it->second) << "over its budget";
        // The product of the three extents is zero as soon as one of them is, so a single
        // comparison finds a model flat along any axis.
        const glm::vec3 size = m.boundsMax - m.boundsMin;
        EXPECT_GT(size.x * size.y * size.z, 0.0f) << "the model is flat";
        for (const engine::ModelPart& p : m.parts) {
            ASSERT_NE(p.mesh, nullptr);
            EXPECT_FALSE(p.group.empty()) << "every part belongs to a group";
            EXPECT_EQ(p.mesh->normals.size(), p.mesh->positions.size());
            EXPECT_NE(p.color, engine::kStandInColor);
        }
    }
}

TEST(ModelFile, TheTrucksCarryTheirGroupsAndLitLamps) {
    for (int i = 0; i < 6; ++i) {
        const std::string name = "truck" + std::to_string(i) + ".glb";
        SCOPED_TRACE(name);
        const engine::Model m = engine::ReadModelFile(modelsDir() / name, kTruckBox);
        ASSERT_FALSE(m.standIn) << m.problem;
        for (const char* group : {"Body", "Cab", "Tank"}) EXPECT_FALSE(m.group(group).empty()) << group;
        bool lamp = false;
        for (const engine::ModelPart& p : m.parts) lamp = lamp || p.unlit;
        EXPECT_TRUE(lamp) << "the lamps glow: their material is drawn unlit";
        // In the truck's own frame: on the ground, -Z forward, about the size of the truck.
        EXPECT_NEAR(m.boundsMin.y, 0.4f, 0.35f);
        // The limits leave slack around the 6.5 length and 2.3 width of kTruckBox. A truck
        // modelled along X instead of Z would fail both.
        EXPECT_GT(m.boundsMax.z - m.boundsMin.z, 6.0f);
        EXPECT_LT(m.boundsMax.x - m.boundsMin.x, 3.4f);
    }
}

// One way of spoiling a model. The makers capture nothing, so they convert to plain function
// pointers and the table needs no std::function.
struct Spoilt {
    const char* name;
    // Writes the spoilt file at `to`, from a real model's bytes.
    void (*make)(const std::string& real, const fs::path& to);
};

// Binary mode keeps the bytes as they are on platforms that translate line ends. The stream closes
// on return, so the file is complete before it is read.
void writeBytes(const fs::path& to, const std::string& bytes) {
    std::ofstream out(to, std::ios::binary);
    out << bytes;
}

// Each maker expects a path where nothing exists yet: "missing" simply leaves it so, and "a
// folder" creates a directory there. The cuts need a real model longer than the 20 bytes kept and
// the 7 dropped.
const Spoilt kSpoilt[] = {
    {"cut in half",
     [](const std::string& real, const fs::path& to) { writeBytes(to, real.substr(0, real.size() / 2)); }},
    {"cut short of its last bytes",
     [](const std::string& real, const fs::path& to) { writeBytes(to, real.substr(0, real.size() - 7)); }},
    {"only its header", [](const std::string& real, const fs::path& to) { writeBytes(to, real.substr(0, 20)); }},
    {"empty", [](const std::string&, const fs::path& to) { writeBytes(to, ""); }},
    {"text", [](const std::string&, const fs::path& to) { writeBytes(to, "not a model at all\n"); }},
    {"missing", [](const std::string&, const fs::path&) {}},
    {"a folder", [](const std::string&, const fs::path& to) { fs::create_directory(to); }},
};

TEST(ModelFile, ASpoiltFileIsNamedAndDrawnAsAMagentaBoxOfTheExpectedSize) {
    std::ifstream in(modelsDir() / "truck0.glb", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable model would give an empty string, and size() - 7 would then wrap around to a
    // huge number. This stops the test before any maker runs.
    ASSERT_GT(real.size(), 1000u);
    testsupport::TempDir dir;
    for (const Spoilt& c : kSpoilt) {
        SCOPED_TRACE(c.name);
        // The row's index in the table makes a fresh name per case, spoilt-0.glb to spoilt-6.glb.
        // It works only because c is a reference into kSpoilt; a copy would have an unrelated
        // address.
        const fs::path file = dir.path() / (std::string("spoilt-") + std::to_string(&c - kSpoilt) + ".glb");
        c.make(real, file);
        engine::log::Capture log;
        const engine::Model m = engine::ReadModelFile(file, kTruckBox);
        EXPECT_TRUE(m.standIn);
        EXPECT_TRUE(log.contains(file.string())) << "the log names the file";
        EXPECT_FALSE(m.problem.empty());
        ASSERT_EQ(m.parts.size(), 1u);
        const engine::ModelPart& box = m.parts.front();
        EXPECT_EQ(box.group, "Body");
        EXPECT_EQ(box.color, engine::kStandInColor);
        EXPECT_TRUE(box.unlit) << "bright whatever the light";
        // Six faces of two triangles each.
        EXPECT_EQ(box.mesh->triangleCount(), 12u);
        for (int a = 0; a < 3; ++a) {
            // Centre minus and plus half the size: x runs from -1.15 to 1.15, y from 0 to 3.2, z
            // from -3.25 to 3.25.
            EXPECT_FLOAT_EQ(m.boundsMin[a], kTruckBox.center[a] - kTruckBox.size[a] * 0.5f);
            EXPECT_FLOAT_EQ(m.boundsMax[a], kTruckBox.center[a] + kTruckBox.size[a] * 0.5f);
        }
        // The extent is measured again from the vertices themselves, since the model's stated
        // bounds could be right while its mesh is not. The start values are reversed extremes, so
        // the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : box.mesh->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_NEAR(glm::length(lo - m.boundsMin), 0.0f, 1e-4f) << "the box fills the expected size";
        EXPECT_NEAR(glm::length(hi - m.boundsMax), 0.0f, 1e-4f);
    }
}

TEST(ModelFile, AModelIsReadOnceAndSharedAfter) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "truck.glb";
    // A copy, because the test deletes the file it loads.
    fs::copy_file(modelsDir() / "truck0.glb", file);
    engine::ForgetModels();
    const auto first = engine::LoadModel(file, kTruckBox);
    ASSERT_FALSE(first->standIn) << first->problem;
    // Gone from the disk, it is still the model read before: nothing is read again.
    fs::remove(file);
    engine::log::Capture log;
    const auto again = engine::LoadModel(file, kTruckBox);
    // Comparing the pointers shows that both callers share one model, not two equal ones.
    EXPECT_EQ(again.get(), first.get());
    EXPECT_FALSE(again->standIn);
    EXPECT_FALSE(log.contains(file.string()));
    engine::ForgetModels();
    EXPECT_TRUE(engine::LoadModel(file, kTruckBox)->standIn) << "forgotten, it is read afresh";
    engine::ForgetModels();
}

}  // namespace
