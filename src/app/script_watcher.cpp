/*
 * Turns inotify events from a script folder into reloads inside the running Lua state. The
 * constructor sets up the watches, and from then on update() drives everything: it drains the
 * events into mChanged and calls apply() once the edits have gone quiet. mFolders turns the
 * descriptor in an event back into a folder, which gives the relative path that apply() looks
 * modules up by. All of it runs on the thread that calls update().
 */
#include "app/script_watcher.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <sys/inotify.h>

#include "core/config.h"
#include "core/log.h"
#include "core/object.h"
#include "lua/call.h"
#include "lua/error.h"
#include "lua/module_path.h"
#include "lua/stack_guard.h"
#include "script/module_reload.h"
#include "script/script_component.h"
#include "script/scripts.h"

namespace orn::app {

namespace {

// IN_CREATE serves new folders. For a file, readEvents() waits for the close or the rename, since
// a file just created may not have its content yet.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
const std::string kMainScript = "Main.lua";

std::shared_ptr<OrnScripts> scriptManager() {
    return OrnObject::sGetObject<OrnScripts>(OrnConfig_Module::MODULE_SCTIPT);
}

// Null while no script state is running. apply() asks again after a full reload instead of keeping
// the old pointer.
lua_State* gameState() {
    auto scripts = scriptManager();
    return scripts && scripts->script() ? scripts->script()->state() : nullptr;
}

std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Calls the global OnReload with the list of names, when the scripts define it.
void tellScripts(lua_State* L, const std::set<std::string>& names) {
    lua::StackGuard guard(L);
    lua::pushRawGlobal(L, "OnReload");
    if (!lua_isfunction(L, -1)) return;
    lua_createtable(L, int(names.size()), 0);
    int i = 0;
    for (const auto& name : names) {
        lua_pushlstring(L, name.data(), name.size());
        // The name is on top and the table below it; lua_rawseti pops the name, which leaves the
        // table on top again. Counting starts at 1, as Lua lists do.
        lua_rawseti(L, -2, ++i);
    }
    try {
        lua::pcall(L, 1, 0);
    } catch (const lua::Error& e) {
        OrnLog::LogError("OnReload: " + e.message() + (e.traceback().empty() ? "" : "\n" + e.traceback()),
                         OrnLog::LogType::Script);
    }
}

}  // namespace

ScriptWatcher::ScriptWatcher(std::string folder) : mFolder(std::move(folder)) {
    // Non-blocking, because readEvents() reads until the queue is empty; a blocking read would
    // hold up the frame there.
    mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mFd < 0) {
        mWhy = std::string("cannot watch files: ") + std::strerror(errno);
        return;
    }
    watchTree("");
}

ScriptWatcher::~ScriptWatcher() {
    if (mFd >= 0) close(mFd);
}

// mWhy keeps the first failure, so a single folder that could not be added makes this false, even
// if others are being watched.
bool ScriptWatcher::watching(std::string& why) const {
    why = mWhy;
    return mWhy.empty();
}

// Watches the folder `relative` and every folder below it.
void ScriptWatcher::watchTree(const std::string& relative) {
    const std::filesystem::path root = relative.empty() ? mFolder : mFolder + "/" + relative;
    auto add = [&](const std::filesystem::path& dir) {
        // An inotify watch covers one folder and not those below it, hence one for each. Adding a
        // folder twice returns the same descriptor, so its entry is just set again.
        const int wd = inotify_add_watch(mFd, dir.c_str(), kEvents);
        if (wd < 0) {
            if (mWhy.empty()) mWhy = "cannot watch " + dir.string() + ": " + std::strerror(errno);
            return;
        }
        // The root comes out as "." and is stored as "", so that readEvents() puts no slash before
        // its files; <mFolder>/ui/menu is stored as "ui/menu".
        std::string name = std::filesystem::path(dir).lexically_relative(mFolder).generic_string();
        mFolders[wd] = name == "." ? "" : name;
    };
    // Watched before it is listed: a subfolder made in between still raises an event.
    add(root);
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) add(it->path());
}

void ScriptWatcher::readEvents() {
    // Events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = read(mFd, buffer, sizeof buffer);
        if (length <= 0) return;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // len includes the padding after the name. Stepping on before the checks below lets
            // them use continue.
            at += ssize_t(sizeof(inotify_event) + event->len);
            auto folder = mFolders.find(event->wd);
            if (folder == mFolders.end() || event->len == 0) continue;
            const std::string name = event->name;
            const std::string path = folder->second.empty() ? name : folder->second + "/" + name;
            if (event->mask & IN_ISDIR) {
                // A folder that is new or moved in has no watch yet, so edits inside it would go
                // unnoticed.
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) watchTree(path);
            } else if (name.ends_with(".lua") && (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))) {
                mChanged.insert(path);
                mLastEdit = std::chrono::steady_clock::now();
            }
        }
    }
}

void ScriptWatcher::update() {
    if (lua_State* L = gameState()) rememberLoadedModules(L);
    if (mFd < 0) return;
    readEvents();
    // Each edit restarts the wait: edits at 0, 100 and 200 ms lead to one apply(), at the first
    // update from 350 ms on.
    if (!mChanged.empty() && std::chrono::steady_clock::now() - mLastEdit >= kSettle) apply();
}

void ScriptWatcher::apply() {
    std::set<std::string> files;
    // Emptied first, so that edits seen later form a new set whatever happens to this one.
    files.swap(mChanged);
    auto scripts = scriptManager();
    lua_State* L = gameState();
    if (!scripts || !L) return;
    // A full reload covers the other files in the set too, so they get no step of their own. The
    // paths are relative, so this matches just the Main.lua at the top of the folder.
    if (files.count(kMainScript)) {
        forgetLoadedModuleValues(L);
        const bool ok = scripts->reload();
        OrnLog::Log("reloaded " + joined(files) + ": Main.lua changed, so every script " +
                        (ok ? "loaded again" : "was dropped and Main.lua failed (see the error above)"),
                    OrnLog::LogType::Script);
        if (ok && (L = gameState())) tellScripts(L, {"Main"});
        return;
    }
    std::set<std::string> reloaded, modules;
    for (const std::string& file : files) {
        const std::vector<std::string> names = modulesOfFile(L, file);
        if (names.empty()) continue;  // not required yet: it loads as it is when it is
        auto bytes = scripts->readFile(file);
        if (!bytes) continue;  // gone again: the old code stays
        const std::string_view source(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        bool ok = true;
        // One file can be loaded under several module names. They all reload from the same source,
        // and one failure keeps the file out of the log line.
        for (const std::string& module : names) {
            std::string error;
            if (reloadModule(L, module, source, file, error)) {
                modules.insert(module);
            } else {
                ok = false;
                OrnLog::LogError("reload of " + file + " failed; the old code runs on until the next edit: " + error,
                                 OrnLog::LogType::Script);
            }
        }
        if (ok) reloaded.insert(file);
    }
    if (reloaded.empty()) return;
    OrnLog::Log("reloaded " + joined(reloaded), OrnLog::LogType::Script);
    tellScripts(L, modules);
}

}  // namespace orn::app
