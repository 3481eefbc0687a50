/*
 * Finds a usable content folder and resolves picture paths inside it. The search starts from the
 * running binary's folder, builds an ordered list of candidates and takes the first for which
 * ContentFolderProblem has nothing to say. File-system queries use the error_code forms, so a
 * failed query becomes a message, a false or an empty path instead of a filesystem exception.
 */
#include "game/data/ContentFolder.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#include <system_error>

namespace game {
namespace {

// Relative to the binary's folder; the build puts the install layout's answer here.
#ifndef TANKER_CONTENT_FROM_BINARY
#define TANKER_CONTENT_FROM_BINARY "../share/tanker-haul"
#endif

bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

const std::vector<std::string>& CatalogueFiles() {
    // app-data.json is not listed because the loader treats it as optional; a file added here
    // becomes a condition for accepting any folder.
    static const std::vector<std::string> files = {"levels/easy.json", "levels/hard.json", "levels/free.json",
                                                   "vehicles.json", "avatars.json"};
    return files;
}

std::string ContentFolderProblem(const std::filesystem::path& dir) {
    if (dir.empty()) return "no content folder given";
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    // A missing path can set ec as well, so that code passes on to the plainer message below.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return dir.string() + ": cannot be read (" + ec.message() + ")";
    if (!std::filesystem::exists(status)) return dir.string() + ": no such folder";
    if (!std::filesystem::is_directory(status)) return dir.string() + ": not a folder";
    std::vector<std::string> missing;
    for (const std::string& file : CatalogueFiles()) {
        if (isRegularFile(dir / file)) continue;
        // A pipe or device in a catalogue's place is named as what it is, not as a missing file.
        if (std::string kind = engine::files::specialFileProblem(dir / file);
            !kind.empty() && kind.find("folder") == std::string::npos)
            return dir.string() + ": not a content folder (" + file + " " + kind + ")";
        // Reached when the kind text is empty or contains "folder", so rewording
        // specialFileProblem can change which message appears.
        missing.push_back(file);
    }
    if (missing.empty()) return {};
    std::string list;
    // Three missing files a, b, c read "a, b and c"; a single one gets no separator because i == 0
    // is tested first.
    for (std::size_t i = 0; i < missing.size(); ++i)
        list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    return dir.string() + ": not a content folder (it lacks " + list + ")";
}

std::vector<std::filesystem::path> BuiltInContentCandidates(const std::filesystem::path& executableDir) {
    std::vector<std::filesystem::path> out;
    if (!executableDir.empty()) {
        // With the default, /opt/game/bin gives /opt/game/share/tanker-haul; the ".." is removed
        // as text, without asking the disk.
        out.push_back((executableDir / TANKER_CONTENT_FROM_BINARY).lexically_normal());
        out.push_back(executableDir / "content");
    }
    out.push_back(std::filesystem::path(TANKER_SOURCE_DIR) / "content");
    return out;
}

std::filesystem::path FindBuiltInContent(const std::filesystem::path& executableDir) {
    for (const auto& candidate : BuiltInContentCandidates(executableDir))
        if (ContentFolderProblem(candidate).empty()) return candidate;
    return {};
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    return self.parent_path();
}

std::filesystem::path PictureFile(const std::filesystem::path& contentDir, const std::string& picture) {
    const std::filesystem::path relative(picture);
    bool inside = !relative.empty() && relative.is_relative() && !relative.has_root_name();
    // Compared part by part: "a/../b" is refused although it stays inside, while "a..b" is an
    // ordinary name.
    for (const auto& part : relative) inside = inside && part != "..";
    if (!inside) {
        engine::log::error("Content", "picture \"" + picture + "\": expected a path inside the content folder");
        return {};
    }
    std::string problem = "no such file";
    // The bare name comes last, so "3" prefers 3.png, then 3.jpg, and "x.png" is found only after
    // x.png.png and x.png.jpg.
    for (const char* ext : {".png", ".jpg", ""}) {
        const auto file = contentDir / (picture + ext);
        std::error_code ec;
        const auto status = std::filesystem::status(file, ec);
        if (std::filesystem::is_regular_file(status)) return file;
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            problem = file.string() + ": " + engine::files::specialFileProblem(file);
            break;
        }
        if (ec && ec != std::errc::no_such_file_or_directory) {
            problem = file.string() + ": cannot be read (" + ec.message() + ")";
            break;
        }
        // A folder with the bare name is no mistake in itself (*ext is 0 there); it ends in the
        // "no such file" message, which names the .png.
        if (std::filesystem::is_directory(status) && *ext) {
            problem = file.string() + ": is a folder, not a picture";
            break;
        }
    }
    if (problem == "no such file") problem = (contentDir / (picture + ".png")).string() + ": no such file";
    engine::log::error("Content", "picture \"" + picture + "\": " + problem + "; drawn as a plain placeholder");
    return {};
}

}  // namespace game
