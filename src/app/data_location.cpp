/*
 * Decides where the program's data lives by trying three places in turn, the first that fits
 * winning. find() looks for the default settings in the installed folder, then reads the list in
 * the build folder, then goes through the folders given. The winner sets the kind, folder,
 * settings path and asset roots together, and describe() later turns that kind into words.
 * programFolder() asks SDL for the folder, and find() takes it as a plain argument.
 */
#include "app/data_location.hpp"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

#ifndef TOLVARO_DATA_FROM_PROGRAM
#define TOLVARO_DATA_FROM_PROGRAM "../share/tolvaro"
#endif

namespace tolvaro {

namespace fs = std::filesystem;

const char* const DataLocation::kInstalledFromProgram = TOLVARO_DATA_FROM_PROGRAM;
const char* const DataLocation::kBuildTreeFile = "tolvaro-build-tree.txt";

namespace {

constexpr const char* kDefaultConfig = "config/default.json";

bool isFile(const fs::path& path) {
    // With an error code passed in, a missing or unreadable path counts as no file instead of
    // throwing, so the search moves on.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string normal(const fs::path& path) {
    // Works on the text alone, without touching the disk. "/opt/x/bin/../share/" becomes
    // "/opt/x/share/", then loses its slash; a lone "/" is kept by the size check.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The build folder's own list of where the development files are. A line is "assets DIR" or
// "config FILE"; anything else is skipped.
bool readBuildTree(const fs::path& file, DataLocation& out) {
    std::ifstream in(file);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        // Both prefixes are 7 characters long, hence substr(7). Repeated assets lines add up in
        // order, while a later config line replaces an earlier one.
        if (line.rfind("assets ", 0) == 0)
            out.assetRoots.push_back(line.substr(7));
        else if (line.rfind("config ", 0) == 0)
            out.defaultConfig = line.substr(7);
    }
    // A list without a config line counts as not found, whatever assets it named.
    return !out.defaultConfig.empty();
}

}  // namespace

DataLocation DataLocation::find(const std::vector<std::string>& assetDirs,
                                const std::string& programFolder) {
    DataLocation found;
    const fs::path program(programFolder);
    const fs::path installed = (program / kInstalledFromProgram).lexically_normal();
    if (isFile(installed / kDefaultConfig)) {
        found.kind = Kind::Installed;
        found.folder = normal(installed);
        found.assetRoots.push_back(found.folder);
        found.defaultConfig = normal(installed / kDefaultConfig);
    } else if (DataLocation tree; readBuildTree(program / kBuildTreeFile, tree)) {
        found = std::move(tree);
        // Set after the move, which overwrites every field of found.
        found.kind = Kind::BuildTree;
        found.folder = normal(program);
    } else {
        for (const std::string& dir : assetDirs) {
            if (!isFile(fs::path(dir) / kDefaultConfig)) continue;
            found.kind = Kind::AssetsOption;
            found.folder = normal(dir);
            found.defaultConfig = normal(fs::path(dir) / kDefaultConfig);
            break;
        }
        // Nothing matched: the folder then names the place that was tried, for describe() to
        // report.
        if (found.kind == Kind::Missing) found.folder = normal(installed);
    }
    // Done for every outcome, so the given folders come ahead of the located ones even when the
    // data is installed.
    found.assetRoots.insert(found.assetRoots.begin(), assetDirs.begin(), assetDirs.end());
    return found;
}

std::string DataLocation::programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return ".";
    const std::string folder = normal(base);
    // SDL hands over ownership of the string, so it is freed once copied.
    SDL_free(base);
    return folder;
}

std::string DataLocation::describe() const {
    switch (kind) {
        case Kind::Installed:
            return "Data folder: " + folder + " (installed beside the program)";
        case Kind::BuildTree: {
            std::string roots;
            for (const std::string& root : assetRoots) roots += (roots.empty() ? "" : ", ") + root;
            return "Data folder: the build folder " + folder + " (assets from " + roots +
                   "; settings " + defaultConfig + ")";
        }
        case Kind::AssetsOption:
            return "Data folder: " + folder + " (given with --assets)";
        case Kind::Missing:
            break;
    }
    return "Data folder: none found (not in " + folder +
           " beside the program, not in a build folder, and no --assets folder holds " +
           kDefaultConfig + ")";
}

}  // namespace tolvaro
