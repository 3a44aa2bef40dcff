/*
 * Finds stored scripts by name and drives the component that runs them. readFile serves either a
 * folder of plain scripts or, when plainScriptDir is empty, loose scrambled copies followed by
 * asset packages, which stay open in mBundleMap until clear. init settles the package naming
 * scheme before it creates the component, because Main.lua is read while the component is being
 * added. Calls into the scripts go through mScript and give empty or null results while there is
 * none.
 */
#include "script/scripts.h"

#include <algorithm>
#include <filesystem>

#include "core/app.h"
#include "core/config.h"
#include "core/file.h"
#include "core/log.h"
#include "core/path.h"
#include "core/platform.h"
#include "core/whole_file.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/text_asset.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "lua/file_loader.h"
#include "lua/module_path.h"
#include "script/script_component.h"
#include "script/script_file_coding.h"
#include "script/script_text_form.h"
#include "script/table.h"

namespace orn {

// Order matters: packageFor stops at the first matching prefix, so "game/" must stay last or it
// would claim "game/ui/" and the other subfolders. Each prefix needs an entry in _abNames, or its
// files fall to the default package.
std::vector<std::string> OrnScripts::_pathNames = {
    "game/message/", "game/ui/", "game/data/", "game/scene/", "game/battle/", "game/module/", "game/",
};

std::map<std::string, std::string> OrnScripts::_abNames = {
    {"game/message/", "scripts_1.data"}, {"game/ui/", "scripts_2.data"},     {"game/data/", "scripts_3.data"},
    {"game/scene/", "scripts_4.data"},   {"game/battle/", "scripts_5.data"}, {"game/module/", "scripts_6.data"},
    {"game/", "scripts_7.data"},
};

namespace {

// Script names are relative paths inside the script folders: no way out of them.
bool isSafeScriptName(const std::string& name) {
    // The name is checked as a relative path with forward slashes; an embedded NUL is refused too.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    // Walks the segments between slashes and refuses one that is exactly "..", so "a/../b" fails
    // while "a/..b" passes.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

const std::string kMainScript = "Main.lua";

}  // namespace

// Maps a script name to its package and asset under either scheme. For "game/ui/Bag.lua", allInOne
// gives asset "scripts_game_ui_Bag.lua" in scripts_2.data; otherwise it is asset "Bag.lua" in
// scripts_game_ui.data. The ".bytes" suffix is left to the callers.
OrnScripts::PackageEntry OrnScripts::packageFor(const std::string& fileName, bool allInOne) {
    PackageEntry entry{kDefaultPackage, fileName};
    for (const auto& prefix : _pathNames) {
        if (!fileName.starts_with(prefix)) continue;
        if (auto it = _abNames.find(prefix); it != _abNames.end()) entry.package = it->second;
        break;
    }
    if (allInOne) {
        std::string flat = fileName;
        std::replace(flat.begin(), flat.end(), '/', '_');
        entry.asset = "scripts_" + flat;
        return entry;
    }
    // Here the folder decides the package and replaces the prefix match above. A name without a
    // folder, such as Main.lua, keeps the default package and its bare name. Only the folder part
    // is lowercased; the asset keeps its case.
    size_t slash = fileName.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        std::string dir = fileName.substr(0, slash);
        std::transform(dir.begin(), dir.end(), dir.begin(), [](unsigned char c) { return std::tolower(c); });
        std::replace(dir.begin(), dir.end(), '/', '_');
        entry.package = "scripts_" + dir + ".data";
        entry.asset = fileName.substr(slash + 1);
    }
    return entry;
}

// Returns the first of the two folders whose main script is judged plain, or an empty string when
// neither qualifies. A scrambled main script does not end the search.
std::string OrnScripts::findPlainScripts(const std::string& dataDir) {
    for (const std::string& dir : {dataDir, dataDir + "/" + SCRIPT_DIRNAME}) {
        auto main = readWholeFile(dir + "/" + kMainScript);
        if (!main) continue;
        ScriptTextForm form = judgeScriptText(*main, dir + "/" + kMainScript);
        if (!form.note.empty()) OrnLog::LogWarning(form.note, OrnLog::LogType::Script);
        if (!form.plain) continue;
        auto path = std::filesystem::path(dir).lexically_normal();
        // A path ending in a slash has an empty filename after normalizing; its parent is the same
        // folder without the slash, which readFile adds itself.
        return (path.filename().empty() ? path.parent_path() : path).string();
    }
    return {};
}

// Mirrors the lookup order of readFile, looseCopies and openPackage for the error message, so a
// change to the search there has to be repeated here.
std::string OrnScripts::searchedPlaces(const std::string& fileName) const {
    if (!plainScriptDir.empty()) return plainScriptDir + "/" + fileName;
    // The boot looked for a plain main script in the data folder itself first.
    std::string places = fileName == kMainScript ? OrnPath::persistentDataPath + "/" + kMainScript + ", " : "";
    for (const auto& path : looseCopies(fileName)) places += path + ", ";
    PackageEntry where = packageFor(fileName, IsAllFileInOnePackage);
    places +=
        "the asset " + where.asset + ".bytes of " + OrnPath::persistentDataPath + "/" + ASSETS_DIRNAME + where.package;
    if (OrnPlatform::targetPlatform != OrnPlatform::PlatformName::Android)
        places += " or " + OrnPath::streamingAssetsPath + "/" + ASSETS_DIRNAME + where.package;
    else
        places += " or " + OrnPath::dataPath + "!assets/" + ASSETS_DIRNAME + where.package;
    return places;
}

std::optional<std::vector<uint8_t>> OrnScripts::readFile(const std::string& requested) {
    if (OrnConfig::isDebug) OrnLog::Log("加载lua文件: " + requested, OrnLog::LogType::Script);
    if (!isSafeScriptName(requested)) {
        OrnLog::LogError("refused the script name '" + requested + "': it leaves the script folders",
                         OrnLog::LogType::Script);
        return std::nullopt;
    }
    // Callers may give the name with or without the extension: "game/hero" and "game/hero.lua"
    // read the same file.
    std::string fileName = requested.ends_with(".lua") ? requested : requested + ".lua";
    // A plain folder replaces the other sources entirely, with no fallback to them, and its bytes
    // are returned undecoded.
    auto bytes = plainScriptDir.empty() ? readPacked(fileName) : readWholeFile(plainScriptDir + "/" + fileName);
    // A missing module is the require caller's to report; a missing main script ends the boot.
    if (!bytes && fileName == kMainScript)
        OrnLog::LogError(kMainScript + " not found; looked in " + searchedPlaces(fileName), OrnLog::LogType::Script);
    return bytes;
}

// Paths in order of preference: with updateTest set, the copy in the update folder comes before
// the regular one.
std::vector<std::string> OrnScripts::looseCopies(const std::string& fileName) {
    const std::string ext = useJit ? ".out" : "";
    std::vector<std::string> paths;
    if (updateTest) paths.push_back(OrnPath::persistentDataPath + "/update/" + SCRIPT_DIRNAME + fileName + ext);
    paths.push_back(OrnPath::persistentDataPath + "/" + SCRIPT_DIRNAME + fileName + ext);
    return paths;
}

std::optional<std::vector<uint8_t>> OrnScripts::readPacked(const std::string& fileName) {
    // The first loose copy that can be read wins over any package.
    for (const auto& path : looseCopies(fileName))
        if (auto bytes = readWholeFile(path)) return OrnUtils::Decode(bytes);

    PackageEntry where = packageFor(fileName, IsAllFileInOnePackage);
    auto bundle = openPackage(where.package);
    if (!bundle) return std::nullopt;
    auto text = bundle->loadTextAsset(where.asset + ".bytes");
    if (!text) return std::nullopt;
    // coderImpl returns a new array, so the result outlives the text asset unloaded on the next
    // line.
    auto bytes = OrnUtils::coderImpl(text->bytes(), false);
    engine::AssetBundle::unloadAsset(text);
    return bytes;
}

// Opens a package once and shares it through mBundleMap. A copy in the persistent folder takes
// precedence by existing: if it is there but does not open, the shipped one is not tried.
std::shared_ptr<engine::AssetBundle> OrnScripts::openPackage(const std::string& package) {
    if (auto it = mBundleMap.find(package); it != mBundleMap.end()) return it->second;
    std::shared_ptr<engine::AssetBundle> bundle;
    const std::string persistent = OrnPath::persistentDataPath + "/" + ASSETS_DIRNAME + package;
    if (OrnFile::exists(persistent)) {
        bundle = engine::AssetBundle::loadFromFile(persistent);
    } else if (OrnPlatform::targetPlatform != OrnPlatform::PlatformName::Android) {
        const std::string streaming = OrnPath::streamingAssetsPath + "/" + ASSETS_DIRNAME + package;
        if (OrnFile::exists(streaming)) bundle = engine::AssetBundle::loadFromFile(streaming);
    } else {
        // Inside the installed package, which this engine has unpacked: a package that is not
        // there is a script that is not there (an optional module), not an error.
        const std::string inPackage = OrnPath::dataPath + "!assets/" + ASSETS_DIRNAME + package;
        if (OrnFile::exists(engine::AssetBundle::resolvePath(inPackage)))
            bundle = engine::AssetBundle::loadFromFile(inPackage);
    }
    // Failures are not remembered, so a package that appears later is found by the next call.
    if (bundle) mBundleMap.emplace(package, bundle);
    return bundle;
}

bool OrnScripts::init() {
    if (!OrnApp::appSceneObject) {
        auto root = engine::SceneObject::create("OrnAppObject");
        if (engine::Engine::instance().isPlaying()) root->dontDestroyOnLoad();
        OrnApp::appSceneObject = root;
    }
    // Has to precede the component, whose creation already reads Main.lua through the chosen
    // scheme.
    if (plainScriptDir.empty()) detectPackageScheme();
    // Adding the component makes the state and runs the main script before this returns; the
    // script is known first so that calls from "Main.lua" reach it.
    mScript = std::make_shared<OrnLua>();
    if (!OrnApp::appSceneObject->addComponent(mScript)) mScript = nullptr;
    return mScript && mScript->mainStarted();
}

// Flips the scheme only on clear evidence. Main.lua has no folder, so both schemes place it in the
// default package and one bundle answers for both: it must lack the configured asset and hold the
// other, "scripts_Main.lua.bytes" against "Main.lua.bytes".
void OrnScripts::detectPackageScheme() {
    for (const auto& path : looseCopies(kMainScript))
        if (OrnFile::exists(path)) return;  // the packages are not where Main.lua comes from
    PackageEntry configured = packageFor(kMainScript, IsAllFileInOnePackage);
    PackageEntry other = packageFor(kMainScript, !IsAllFileInOnePackage);
    auto bundle = openPackage(configured.package);
    if (!bundle || bundle->contains(configured.asset + ".bytes") || !bundle->contains(other.asset + ".bytes")) return;
    IsAllFileInOnePackage = !IsAllFileInOnePackage;
    OrnLog::Log(std::string("the script packages hold ") +
                    (IsAllFileInOnePackage ? "one package per folder-table entry" : "one package per script folder"),
                OrnLog::LogType::Script);
}

Values OrnScripts::doFile(const std::string& path) { return mScript ? mScript->doFile(path) : Values{}; }
Values OrnScripts::doString(const std::string& content) { return mScript ? mScript->doString(content) : Values{}; }

void OrnScripts::postMessage(const Values& obj) {
    if (mScript) mScript->postMessage(obj);
}

void OrnScripts::collectGarbage() {
    if (lua_State* L = mScript ? mScript->state() : nullptr) lua_gc(L, LUA_GCCOLLECT, 0);
}

// Resolves a path to a reference if the value has the wanted type. The value is popped on both
// outcomes, so the stack is left as it was found.
SharedRef OrnScripts::globalOfType(const std::string& fullPath, int luaType) const {
    lua_State* L = mScript ? mScript->state() : nullptr;
    if (!L) return nullptr;
    lua::pushPath(L, fullPath);
    if (lua_type(L, -1) != luaType) {
        lua_pop(L, 1);
        return nullptr;
    }
    return std::make_shared<const lua::Ref>(lua::Ref::pop(L));
}

TablePtr OrnScripts::getGlobalTable(const std::string& fullPath) {
    auto ref = globalOfType(fullPath, LUA_TTABLE);
    return ref ? std::make_shared<OrnTable>(std::move(ref)) : nullptr;
}

FunctionPtr OrnScripts::getGlobalFunction(const std::string& fullPath) {
    auto ref = globalOfType(fullPath, LUA_TFUNCTION);
    return ref ? std::make_shared<OrnFunction>(std::move(ref)) : nullptr;
}

// The scripts' removal callback runs while the packages are still open. The component and its Lua
// state are left alone, and packages reopen on demand.
void OrnScripts::clear() {
    mScriptSlot.callSelf(OrnConfig_Script::_onRemove_ref_);
    for (auto& [name, bundle] : mBundleMap) bundle->unload(true);
    mBundleMap.clear();
}

// The scripts as they are now on disk: packages reopen, every module loads again when next
// required, and Main.lua runs again with `Main` on the same state (globals stay).
bool OrnScripts::reload() {
    clear();
    lua_State* L = mScript ? mScript->state() : nullptr;
    if (!L) return false;
    // Must come before reset, or the modules Main.lua requires would be served from those already
    // loaded.
    lua::forgetLoadedScripts(L);
    return mScript->reset();
}

}  // namespace orn
