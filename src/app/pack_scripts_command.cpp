/*
 * Turns a folder of plain .lua files into the scrambled forms that the host loads, loose files or
 * packages. packScripts checks its arguments, gets a sorted list from listScripts, then reads and
 * scrambles one script at a time. With --loose each result goes straight to disk; otherwise the
 * results gather in bundle writers keyed by package name, which are written once the last script
 * has been read. A failed read therefore leaves no package of this run behind, whereas a loose run
 * may stop with part of the tree written.
 */
#include "app/pack_scripts_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "app/exit_code.h"
#include "app/progress_bar.h"
#include "core/directory.h"
#include "core/file.h"
#include "core/whole_file.h"
#include "engine/bundles/asset_bundle_writer.h"
#include "script/script_file_coding.h"
#include "script/scripts.h"

namespace orn::app {

namespace fs = std::filesystem;

const char* const kPackScriptsHelp = R"(  pack-scripts SRC_DIR OUT_DIR [--separate | --loose]
                             scramble the script tree SRC_DIR (Main.lua, game/...) and
                             make OUT_DIR a persistent data folder to run: the packages
                             scripts.data and scripts_1.data ... scripts_7.data by the
                             folder table under OUT_DIR/Assets/Scripts/ (--separate: one
                             package per script folder), or with --loose the scrambled
                             loose files under OUT_DIR/Scripts/; `orn run OUT_DIR` boots
                             every form
)";

namespace {

// With both flags off the packages follow the folder table. packScripts refuses both on, so at
// most one is true once the work starts.
struct PackOptions {
    fs::path source, out;
    bool separate = false;  // one package per script folder
    bool loose = false;     // scrambled loose files instead of packages
};

// Hands the code back so that a caller can report and leave in one return statement.
int fail(ExitCode code, const std::string& message) {
    std::fprintf(stderr, "orn pack-scripts: %s\n", message.c_str());
    return code;
}

// Every .lua file below `root`, as sorted slash-separated relative paths.
std::vector<std::string> listScripts(const fs::path& root) {
    std::vector<std::string> scripts;
    // Throws fs::filesystem_error when a folder cannot be read, which packScripts turns into
    // kExitNoInput. Symlinked folders are not entered.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The extension must match exactly: "A.LUA" is skipped, and so is a folder named "x.lua".
        if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
        scripts.push_back(fs::relative(entry.path(), root).generic_string());
    }
    // Directory order is unspecified; sorting gives the packages the same script order on each
    // run, and the binary_search for "Main.lua" depends on it.
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

std::optional<std::vector<uint8_t>> readFile(const fs::path& path) { return readWholeFile(path.generic_string()); }

// Exceptions become false here, so that the caller can name the path in its own message.
bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    try {
        OrnDirectory::create(path.generic_string(), false);
        OrnFile::writeAllBytes(path.generic_string(), bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// The arguments and the source folder are checked before the first write, so a usage error leaves
// OUT_DIR untouched.
int packScripts(const std::vector<std::string>& args) {
    PackOptions options;
    std::vector<std::string> positional;
    for (const auto& arg : args) {
        // Takes effect when it is reached: `--bad --help` fails on the first argument, `--help
        // --bad` prints the help.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kPackScriptsHelp, stdout);
            return kExitOk;
        } else if (arg == "--separate")
            options.separate = true;
        else if (arg == "--loose")
            options.loose = true;
        else if (arg.starts_with("-"))
            return fail(kExitUsage, "unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        return fail(kExitUsage, "usage: orn pack-scripts SRC_DIR OUT_DIR [--separate | --loose]");
    if (options.separate && options.loose) return fail(kExitUsage, "--separate and --loose exclude each other");
    options.source = positional[0];
    options.out = positional[1];

    std::error_code ec;
    if (!fs::is_directory(options.source, ec)) return fail(kExitNoInput, "no such folder: " + options.source.string());
    std::vector<std::string> scripts;
    try {
        scripts = listScripts(options.source);
    } catch (const fs::filesystem_error& e) {
        return fail(kExitNoInput, e.what());
    }
    if (scripts.empty()) return fail(kExitNoInput, "no .lua files under " + options.source.string());
    // Looks for the exact relative path, so "game/Main.lua" does not count. This is only a
    // warning, and the packing goes on.
    if (!std::binary_search(scripts.begin(), scripts.end(), "Main.lua"))
        std::fprintf(stderr, "orn pack-scripts: warning: no Main.lua in %s; the game will not boot\n",
                     options.source.string().c_str());

    // Ordered by package name, so the writing and the summary list packages alike. With --loose it
    // stays empty and the package steps below do nothing.
    std::map<std::string, engine::AssetBundleWriter> packages;
    size_t bytesIn = 0;
    ProgressBar progress(stdout, scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        const std::string& rel = scripts[i];
        progress.update(i, rel);
        auto plain = readFile(options.source / rel);
        if (!plain) return fail(kExitNoInput, "cannot read " + (options.source / rel).string());
        // Counts the plain size, taken before scrambling.
        bytesIn += plain->size();
        auto scrambled = OrnUtils::coderImpl(*plain, true);
        if (options.loose) {
            if (!writeFile(options.out / OrnScripts::SCRIPT_DIRNAME / rel, scrambled))
                return fail(kExitCannotWrite,
                            "cannot write " + (options.out / OrnScripts::SCRIPT_DIRNAME / rel).string());
            continue;
        }
        // The second argument is the reverse of --separate: true groups by the folder table, false
        // gives each script folder its own package.
        auto where = OrnScripts::packageFor(rel, !options.separate);
        // Indexing the map creates the writer on a package's first script. A refused asset name
        // ends the run, so that no script is dropped unnoticed.
        if (!packages[where.package].add(where.asset + ".bytes", engine::AssetKind::Text, std::move(scrambled)))
            return fail(kExitNoInput, "two scripts map to the asset " + where.asset + " in " + where.package);
    }

    const fs::path packageDir = options.out / OrnScripts::ASSETS_DIRNAME;
    if (!packages.empty()) fs::create_directories(packageDir, ec);
    size_t done = 0;
    for (const auto& [name, writer] : packages) {
        // Reuses the last steps of the bar: 100 scripts in 8 packages show 92/100 to 99/100 here.
        // The subtraction cannot go below zero, because each package holds at least one script.
        progress.update(scripts.size() - packages.size() + done++, name);
        if (!writer.write((packageDir / name).string()))
            return fail(kExitCannotWrite, "cannot write " + (packageDir / name).string());
    }
    progress.update(scripts.size(), "done");
    progress.finish();

    if (options.loose) {
        std::printf("scrambled %zu scripts (%zu bytes) into %s\n", scripts.size(), bytesIn,
                    (options.out / OrnScripts::SCRIPT_DIRNAME).string().c_str());
    } else {
        std::printf("packed %zu scripts (%zu bytes) into %zu packages under %s:\n", scripts.size(), bytesIn,
                    packages.size(), packageDir.string().c_str());
        for (const auto& [name, writer] : packages) std::printf("  %s\n", name.c_str());
        // An earlier --loose run into the same OUT_DIR leaves such a folder, for example. The exit
        // code stays kExitOk.
        if (fs::is_directory(options.out / OrnScripts::SCRIPT_DIRNAME, ec))
            std::fprintf(stderr,
                         "orn pack-scripts: warning: %s holds loose scripts, which the host prefers "
                         "to the packages\n",
                         (options.out / OrnScripts::SCRIPT_DIRNAME).string().c_str());
    }
    return kExitOk;
}

}  // namespace orn::app
