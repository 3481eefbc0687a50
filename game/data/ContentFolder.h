#pragma once
// Where the game finds its content folder, and whether a folder can serve as one.
//
// The built-in content is looked for next to the running binary first, so a moved or installed
// game finds its own files; the source folder the game was built from comes last, so the build
// tree keeps working:
//   <folder of the binary>/../share/tanker-haul   an installed game (cmake --install)
//   <folder of the binary>/content                a copy carried beside the binary
//   <source folder>/content                       the build tree
// A folder only counts when it holds every catalogue file, so the game never starts with empty
// catalogues because it looked in the wrong place.

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// The files every content folder holds, relative to it.
const std::vector<std::string>& CatalogueFiles();

// Empty when `dir` can serve as the content folder; otherwise one line naming the folder and
// what is wrong ("/x: no such folder", "/x: lacks levels/easy.json and vehicles.json").
std::string ContentFolderProblem(const std::filesystem::path& dir);

// The places tried for the built-in content, in order.
std::vector<std::filesystem::path> BuiltInContentCandidates(const std::filesystem::path& executableDir);

// The first candidate that is a content folder; empty when none is.
std::filesystem::path FindBuiltInContent(const std::filesystem::path& executableDir);

// The folder of the running binary; empty when the system does not say.
std::filesystem::path ExecutableDir();

// The file behind a picture path of the content ("Avatars-assets/3" is Avatars-assets/3.png),
// or empty, with the reason logged once per call, when there is no readable picture file: a
// missing file, a folder, a broken or looping symbolic link, or a path leading out of the folder.
std::filesystem::path PictureFile(const std::filesystem::path& contentDir, const std::string& picture);

}  // namespace game
