#pragma once
// `orn run --watch`: watches the plain script folder (inotify, every folder below it) and, once
// the edits have settled, brings the running game up to date without restarting it. A changed
// module runs again in the game's state and its new code is merged into the table require handed
// out (script/module_reload.h); a changed Main.lua reloads every script (OrnScripts::reload). One
// log line names the reloaded files; the global `OnReload(changedNames)` hears the module names.
// A new version that fails leaves the old code running and logs its error with the traceback.

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace orn::app {

class ScriptWatcher : public engine::Behaviour {
public:
    // Edits closer together than this are one change (an editor's write, rename and touch).
    static constexpr std::chrono::milliseconds kSettle{150};

    explicit ScriptWatcher(std::string folder);
    ~ScriptWatcher() override;
    std::string_view typeName() const override { return "ScriptWatcher"; }

    // False (and why) when the folder cannot be watched.
    bool watching(std::string& why) const;

    void update() override;

private:
    void watchTree(const std::string& relative);
    void readEvents();
    void apply();

    std::string mFolder;
    int mFd = -1;
    std::string mWhy;
    std::map<int, std::string> mFolders;  // watch descriptor -> folder relative to mFolder ("" for it)
    std::set<std::string> mChanged;       // script files relative to mFolder
    std::chrono::steady_clock::time_point mLastEdit;
};

}  // namespace orn::app
