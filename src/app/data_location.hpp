#pragma once

#include <string>
#include <vector>

namespace tolvaro {

/// Where the program's own files are: the art, sound, scenes and default settings. No path of
/// the machine that built the program is compiled in; the files are looked for, in order:
/// installed beside the program (its folder's `../share/tolvaro`), in the build folder the
/// program was built in (named by the file the build leaves beside it), or in a folder given
/// with --assets that holds the default settings.
struct DataLocation {
    enum class Kind { Installed, BuildTree, AssetsOption, Missing };

    Kind kind = Kind::Missing;
    /// The installed or given data folder, or the build folder.
    std::string folder;
    /// Folders assets are looked up in, in order: the --assets folders, then the located ones.
    std::vector<std::string> assetRoots;
    /// The committed default settings; empty when nothing was found.
    std::string defaultConfig;

    /// The data folder relative to the program's folder, as installed.
    static const char* const kInstalledFromProgram;
    /// The file a build folder holds beside its programs: lines "assets DIR" and "config FILE".
    static const char* const kBuildTreeFile;

    static DataLocation find(const std::vector<std::string>& assetDirs,
                             const std::string& programFolder);
    /// The folder of the running program's file, without a trailing slash ("." if unknown).
    static std::string programFolder();
    /// Where the data comes from, in words, for --help and for errors.
    std::string describe() const;
};

}  // namespace tolvaro
