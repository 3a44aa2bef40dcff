#include "app/pack_scripts_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "app/progress_bar.h"
#include "core/directory.h"
#include "core/file.h"
#include "engine/asset_bundle_writer.h"
#include "script/script_file_coding.h"
#include "script/scripts.h"

namespace orn::app {

namespace fs = std::filesystem;

namespace {

struct PackOptions {
    fs::path source, out;
    bool separate = false;  // one package per script folder
    bool loose = false;     // scrambled loose files instead of packages
};

int fail(const std::string& message) {
    std::fprintf(stderr, "orn pack-scripts: %s\n", message.c_str());
    return 1;
}

// Every .lua file below `root`, as sorted slash-separated relative paths.
std::vector<std::string> listScripts(const fs::path& root) {
    std::vector<std::string> scripts;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
        scripts.push_back(fs::relative(entry.path(), root).generic_string());
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

}  // namespace

int packScripts(const std::vector<std::string>& args) {
    PackOptions options;
    std::vector<std::string> positional;
    for (const auto& arg : args) {
        if (arg == "--separate")
            options.separate = true;
        else if (arg == "--loose")
            options.loose = true;
        else if (arg.starts_with("-"))
            return fail("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2) return fail("usage: orn pack-scripts SRC_DIR OUT_DIR [--separate | --loose]");
    if (options.separate && options.loose) return fail("--separate and --loose exclude each other");
    options.source = positional[0];
    options.out = positional[1];

    std::error_code ec;
    if (!fs::is_directory(options.source, ec)) return fail("no such folder: " + options.source.string());
    std::vector<std::string> scripts;
    try {
        scripts = listScripts(options.source);
    } catch (const fs::filesystem_error& e) {
        return fail(e.what());
    }
    if (scripts.empty()) return fail("no .lua files under " + options.source.string());
    if (!std::binary_search(scripts.begin(), scripts.end(), "Main.lua"))
        std::fprintf(stderr, "orn pack-scripts: warning: no Main.lua in %s; the game will not boot\n",
                     options.source.string().c_str());

    std::map<std::string, engine::AssetBundleWriter> packages;
    size_t bytesIn = 0;
    ProgressBar progress(stdout, scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        const std::string& rel = scripts[i];
        progress.update(i, rel);
        std::vector<uint8_t> scrambled;
        try {
            auto plain = OrnFile::readAllBytes((options.source / rel).generic_string());
            bytesIn += plain.size();
            scrambled = OrnUtils::coderImpl(plain, true);
            if (options.loose) {
                const std::string target = (options.out / OrnScripts::SCRIPT_DIRNAME / rel).generic_string();
                OrnDirectory::create(target, false);
                OrnFile::writeAllBytes(target, scrambled);
                continue;
            }
        } catch (const std::exception& e) {
            return fail(e.what());
        }
        auto where = OrnScripts::packageFor(rel, !options.separate);
        if (!packages[where.package].add(where.asset + ".bytes", engine::AssetKind::Text, std::move(scrambled)))
            return fail("two scripts map to the asset " + where.asset + " in " + where.package);
    }

    const fs::path packageDir = options.out / OrnScripts::ASSETS_DIRNAME;
    if (!packages.empty()) fs::create_directories(packageDir, ec);
    size_t done = 0;
    for (const auto& [name, writer] : packages) {
        progress.update(scripts.size() - packages.size() + done++, name);
        if (!writer.write((packageDir / name).string())) return fail("cannot write " + (packageDir / name).string());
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
        if (fs::is_directory(options.out / OrnScripts::SCRIPT_DIRNAME, ec))
            std::fprintf(stderr,
                         "orn pack-scripts: warning: %s holds loose scripts, which the host prefers "
                         "to the packages\n",
                         (options.out / OrnScripts::SCRIPT_DIRNAME).string().c_str());
    }
    return 0;
}

}  // namespace orn::app
