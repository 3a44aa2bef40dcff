#pragma once
// The script manager, registered as "GAME_GOD": owns the Lua component, finds every script
// file (update folder, loose file, script package), and is the channel through which the
// host posts lifecycle and platform news to the scripts.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/module.h"
#include "core/script_references.h"
#include "script/function.h"

namespace orn {
namespace engine {
class AssetBundle;
}
class OrnLua;

class OrnScripts : public OrnModule, public IOrnScripts {
public:
    // --- settings (the first five are the scripts' to change) ---
    // Loose and update files are looked up with ".out" appended.
    static inline bool useJit = false;
    // The update folder is searched before everything else.
    static inline bool updateTest = false;
    static inline std::string SCRIPT_DIRNAME = "Scripts/";
    static inline std::string ASSETS_DIRNAME = "Assets/Scripts/";
    // One package per folder-table entry (true) or one package per script folder (false).
    static inline bool IsAllFileInOnePackage = true;
    // The folder table: prefixes in search order, and the package of each.
    static std::vector<std::string> _pathNames;
    static std::map<std::string, std::string> _abNames;
    static inline const std::string kDefaultPackage = "scripts.data";
    // Development mode: when set, every script is the plain file of that name under this
    // folder, and nothing else is searched.
    static inline std::string plainScriptDir;

    // Where a data folder holds plain (not scrambled) scripts: the folder itself or its
    // SCRIPT_DIRNAME when the Main.lua there is plain text; empty when neither is.
    static std::string findPlainScripts(const std::string& dataDir);

    // Where a script lives in the packages.
    struct PackageEntry {
        std::string package;  // file name under ASSETS_DIRNAME
        std::string asset;    // text asset name without the ".bytes" ending
    };
    // The package and asset of a script path that already ends in ".lua", with one package
    // per folder-table entry (allInOne) or per script folder. Shared with the tool that
    // builds the packages.
    static PackageEntry packageFor(const std::string& fileName, bool allInOne);

    // --- IOrnScripts ---
    Values doFile(const std::string& path) override;
    Values doString(const std::string& content) override;
    void postMessage(const Values& obj) override;
    // Adds the Lua component to the app's scene object, which runs "Main.lua" and `Main`
    // before this returns. False when the main script could not run.
    bool init() override;
    // clear(), then the scripts as they are now: every module loads again when next required
    // and "Main.lua" and `Main` run again on the same state. False when Main.lua fails.
    bool reload() override;
    void clear() override;
    std::optional<std::vector<uint8_t>> readFile(const std::string& fileName) override;
    void collectGarbage() override;

    // A table (function) of the main state by global path ("a.b.c"), or null. Scripts call
    // them getTable and getFunction; in C++ those names belong to the module's own table.
    TablePtr getGlobalTable(const std::string& fullPath);
    FunctionPtr getGlobalFunction(const std::string& fullPath);

    const std::shared_ptr<OrnLua>& script() const { return mScript; }

private:
    std::optional<std::vector<uint8_t>> readPacked(const std::string& fileName);
    // The loose copies of a script, in search order: the update folder's (with updateTest), then
    // the persistent SCRIPT_DIRNAME's.
    static std::vector<std::string> looseCopies(const std::string& fileName);
    // Picks the package scheme the packages of Main.lua were made with.
    void detectPackageScheme();
    // The places a script is looked for, in order, for the error that says it is missing.
    std::string searchedPlaces(const std::string& fileName) const;
    // The value at a global path when it has that Lua type.
    SharedRef globalOfType(const std::string& fullPath, int luaType) const;
    std::shared_ptr<engine::AssetBundle> openPackage(const std::string& package);

    std::shared_ptr<OrnLua> mScript;
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> mBundleMap;
};

}  // namespace orn
