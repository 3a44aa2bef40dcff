/*
 * Runs a game's Lua tests from the command line and turns the outcomes into terminal lines, an
 * optional JUnit file and an exit code. The arguments become options, the options give a list of
 * test files, and each file gets an engine that is reset, booted, used and reset again before the
 * next one. Results gather in one vector in run order, and both the printout and the report read
 * from it. The tests of one file share a single Lua state, so globals left by one are seen by
 * those after it.
 */
#include "app/test_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <lua.hpp>

#include "app/exit_code.h"
#include "app/host_setup.h"
#include "app/plain_scripts.h"
#include "app/terminal_log.h"
#include "app/test_library.h"
#include "core/config.h"
#include "core/object.h"
#include "core/start.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/time.h"
#include "lua/call.h"
#include "lua/error.h"
#include "lua/stack_guard.h"
#include "script/script_component.h"
#include "script/scripts.h"

namespace orn::app {

const char* const kTestHelp =
    R"(  test DIR [FILE...] [options]
                             run the game's Lua tests: every *_test.lua below DIR (or the
                             FILEs named), each in a freshly booted host running DIR's plain
                             scripts (its Main.lua). A test file returns a table of functions,
                             each one test; require("orntest") gives equal (deep, naming the
                             first difference), near, fails, truthy and step(n) (run n frames).
                             Prints each result and 'N passed, N failed'; exits 0 when all
                             passed, 7 when one failed. Preferences go to a scratch folder.
      --junit FILE           also write the results as JUnit XML
      --log-level L          print the game's log lines of level L and above (default warning)
)";

namespace {

namespace fs = std::filesystem;

// When no test function could run, name holds "(file)" or "(boot)" and seconds stays 0, so a file
// that fails to load still counts as one failure in the totals.
struct TestResult {
    std::string file;
    std::string name;
    bool passed = false;
    std::string message;
    double seconds = 0;
};

// An empty files list means that dir is searched, and an empty junit means that no report is
// written.
struct TestOptions {
    std::string dir;
    std::vector<std::string> files;
    std::string junit;
    engine::LogSeverity logLevel = engine::LogSeverity::Warning;
};

// A scratch persistent-data folder, removed with its contents.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string. It
        // returns null on failure; path then stays empty, which the destructor takes as nothing to
        // remove.
        std::string pattern = (fs::temp_directory_path() / "orn-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~ScratchFolder() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// The Lua side of step(n). Every frame is given a fixed 1/30 s whatever the wall clock says, so
// step(30) advances the engine by one second in all. Without an argument one frame runs, and 0
// runs none.
int stepFrames(lua_State* L) {
    const lua_Integer n = luaL_optinteger(L, 1, 1);
    // luaL_error does not return: it unwinds to the protected call around the test, so a count out
    // of range fails that test before any frame has run.
    if (n < 0 || n > 1000000) return luaL_error(L, "step: %d frames is not a count of frames", static_cast<int>(n));
    for (lua_Integer i = 0; i < n; ++i) engine::Engine::instance().step(1.0f / 30);
    return 0;
}

// An unreadable file gives nullopt and an empty one an empty string, so the caller can tell the
// two apart.
std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes require("orntest") answer the assertion library.
void installLibrary(lua_State* L) {
    lua::StackGuard guard(L);
    lua::loadBuffer(L, kTestLibrarySource, "=orntest");
    // The library chunk gets stepFrames as its one argument, which it picks up as `...`. Its one
    // result, the module table, stays on the stack to be registered below.
    lua_pushcfunction(L, stepFrames);
    lua::pcall(L, 1, 1);
    lua_pushliteral(L, "package");
    // A raw read, so a metatable that the game's scripts put on the globals table is not
    // consulted.
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_getfield(L, -1, "loaded");
    // The stack now holds the module, package and loaded from the bottom up, so -3 is the module.
    // Once it is in package.loaded, require returns it without searching for a file.
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "orntest");
}

// Runs every test of one file in the booted host's state.
void runFile(lua_State* L, const fs::path& file, const std::string& label, std::vector<TestResult>& results) {
    lua::StackGuard guard(L);
    auto failFile = [&](const std::string& why) { results.push_back({label, "(file)", false, why, 0}); };
    auto source = readText(file);
    if (!source) return failFile("cannot read " + file.string());
    try {
        // The library has to be registered before the test chunk runs, because the chunk may call
        // require("orntest") at its top level.
        installLibrary(L);
        // The "@" tells Lua that the chunk name is a file name, so error messages and tracebacks
        // show the path and line.
        lua::loadBuffer(L, *source, "@" + file.string());
        lua::pcall(L, 0, 1);
    } catch (const lua::Error& e) {
        return failFile(e.message() + (e.traceback().empty() ? "" : "\n" + e.traceback()));
    }
    if (!lua_istable(L, -1))
        return failFile("the file returns " + std::string(luaL_typename(L, -1)) + ", not a table of tests");
    // An absolute index, which still names the table of tests when more values are pushed on top
    // of it.
    const int tests = lua_gettop(L);
    std::vector<std::string> names;
    // The key's type is tested before lua_tostring because that call turns a number key into a
    // string in place, which would confuse the following lua_next. Entries with other keys, or
    // that are not functions, are passed over.
    for (lua_pushnil(L); lua_next(L, tests); lua_pop(L, 1))
        if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) names.emplace_back(lua_tostring(L, -2));
    // lua_next gives keys in no fixed order; sorting makes the run order, and so any effect of one
    // test on the next, repeatable.
    std::sort(names.begin(), names.end());
    if (names.empty()) return failFile("the file holds no test functions");
    for (const std::string& name : names) {
        // passed starts out false, so only a call that returns normally has to change it.
        TestResult result{label, name};
        const auto start = std::chrono::steady_clock::now();
        lua_getfield(L, tests, name.c_str());
        // The error is caught per test, so one failure is recorded and the loop goes on with the
        // next name.
        try {
            lua::pcall(L, 0, 0);
            result.passed = true;
        } catch (const lua::Error& e) {
            result.message = e.message() + (e.traceback().empty() ? "" : "\n" + e.traceback());
        }
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        results.push_back(std::move(result));
    }
}

// Boots a fresh host on the game's plain scripts, runs the file, and tears the host down.
void runInFreshHost(const TestOptions& options, const fs::path& file, std::vector<TestResult>& results) {
    // The path below the game's folder serves as the label: with DIR "game",
    // "game/ui/menu_test.lua" is reported as "ui/menu_test.lua".
    const std::string label = fs::relative(file, options.dir).string();
    engine::Engine::instance().reset();
    // Declared outside the inner block, so the folder outlives the final reset and is removed only
    // after the engine has been torn down.
    ScratchFolder data;
    {
        // The inner block ends the life of these locals before the engine is reset below.
        PlainScripts plain(OrnScripts::findPlainScripts(options.dir));
        auto& settings = engine::Application::settings();
        settings.persistentDataPath = data.path.string();
        settings.streamingAssetsPath = options.dir + "/streaming";
        engine::Time::setSimulatedRealtime(true);
        auto app = engine::SceneObject::create("App");
        auto start = app->addComponent<OrnStart>();
        auto scripts = OrnObject::sGetObject<OrnScripts>(OrnConfig_Module::MODULE_SCTIPT);
        // Each link may be missing after a failed boot, so L becomes null instead of a null
        // pointer being followed. No frame is stepped before booted() is read, so the boot has to
        // be complete once the component is added.
        lua_State* L = scripts && scripts->script() ? scripts->script()->state() : nullptr;
        if (!start->booted() || !L)
            results.push_back({label, "(boot)", false, "the game did not boot (see the log above)", 0});
        else
            runFile(L, file, label, results);
    }
    engine::Engine::instance().reset();
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool writeJUnit(const std::string& path, const std::vector<TestResult>& results) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
    // Consecutive results with the same file form one suite, which relies on the files having been
    // run one after another. With three results for a and two for b, the first pass covers 0 to 2
    // and leaves i at 3, and the second covers 3 and 4.
    for (std::size_t i = 0; i < results.size();) {
        const std::string& file = results[i].file;
        std::size_t end = i;
        int failures = 0;
        while (end < results.size() && results[end].file == file) failures += results[end++].passed ? 0 : 1;
        xml += "  <testsuite name=\"" + xmlEscaped(file) + "\" tests=\"" + std::to_string(end - i) + "\" failures=\"" +
               std::to_string(failures) + "\">\n";
        for (; i < end; ++i) {
            const TestResult& r = results[i];
            xml += "    <testcase classname=\"" + xmlEscaped(file) + "\" name=\"" + xmlEscaped(r.name) + "\" time=\"" +
                   std::to_string(r.seconds) + "\"";
            if (r.passed) {
                xml += "/>\n";
            } else {
                // A message without a line break makes find return npos, and substr then takes the
                // whole text. The attribute gets just this first line, while the element's body
                // keeps the traceback too.
                const std::string firstLine = r.message.substr(0, r.message.find('\n'));
                xml += ">\n      <failure message=\"" + xmlEscaped(firstLine) + "\">" + xmlEscaped(r.message) +
                       "</failure>\n    </testcase>\n";
            }
        }
        xml += "  </testsuite>\n";
    }
    xml += "</testsuites>\n";
    // The report is written beside its target and then renamed, so a failed write leaves an
    // earlier report at that path untouched.
    const std::string partial = path + ".orn-part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << xml;
        out.flush();
        // Tested after the flush, so a file that could not be opened and a write that failed both
        // end here. Leaving the block closes the stream before the rename.
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(partial, path, ec);
    return !ec;
}

std::optional<TestOptions> parse(const std::vector<std::string>& args, std::string& error) {
    TestOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option; null when the option came last. For "game --junit out.xml", i goes from 1 to 2
        // and the value is "out.xml".
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--junit") {
            const std::string* v = value();
            // The comma expression sets error first and then returns nullopt.
            if (!v) return error = "--junit needs a file", std::nullopt;
            options.junit = *v;
        } else if (arg == "--log-level") {
            const std::string* v = value();
            auto level = v ? parseLogLevel(*v) : std::nullopt;
            // A missing level and an unknown one both leave level empty and share this message.
            if (!level) return error = "--log-level must be info, warning or error", std::nullopt;
            options.logLevel = *level;
        } else if (arg.starts_with("--")) {
            return error = "unknown option '" + arg + "' of test", std::nullopt;
        } else if (options.dir.empty()) {
            options.dir = arg;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.dir.empty()) return error = "test needs the game's folder", std::nullopt;
    return options;
}

std::vector<fs::path> testFiles(const TestOptions& options) {
    std::vector<fs::path> files;
    for (const std::string& named : options.files) {
        // An absolute path, or one that exists from the current folder, is taken as given;
        // otherwise the name is looked up below DIR.
        fs::path path =
            fs::path(named).is_absolute() || fs::exists(named) ? fs::path(named) : fs::path(options.dir) / named;
        files.push_back(path);
    }
    // Named files replace the search altogether and keep the order of the command line.
    if (!files.empty()) return files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(options.dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().filename().string().ends_with("_test.lua")) files.push_back(it->path());
    // Directory iteration has no defined order, so the found files are sorted.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int runTests(const std::vector<std::string>& args) {
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::printf("usage: orn test DIR [FILE...] [options]\n\n%s", kTestHelp);
        return kExitOk;
    }
    std::string error;
    auto options = parse(args, error);
    if (!options) {
        std::fprintf(stderr, "orn: %s\n(run 'orn test --help' for usage)\n", error.c_str());
        return kExitUsage;
    }
    std::error_code ec;
    if (!fs::is_directory(options->dir, ec)) {
        std::fprintf(stderr, "orn: %s is not a folder\n", options->dir.c_str());
        return kExitNoInput;
    }
    if (OrnScripts::findPlainScripts(options->dir).empty()) {
        std::fprintf(stderr, "orn: %s holds no plain Main.lua to boot the tests in\n", options->dir.c_str());
        return kExitNoInput;
    }
    const std::vector<fs::path> files = testFiles(*options);
    if (files.empty()) {
        std::fprintf(stderr, "orn: no test files (*_test.lua) below %s\n", options->dir.c_str());
        return kExitNoInput;
    }
    // The whole list is checked before the first boot, so a mistyped name stops the command at
    // once and not after minutes of tests.
    for (const fs::path& file : files)
        if (!fs::is_regular_file(file, ec)) {
            std::fprintf(stderr, "orn: test file %s is missing\n", file.c_str());
            return kExitNoInput;
        }
    TerminalLog log(stdout, options->logLevel);
    installHostSeams();
    std::vector<TestResult> results;
    for (const fs::path& file : files) runInFreshHost(*options, file, results);
    int failed = 0;
    for (const TestResult& r : results) {
        if (r.passed) {
            std::printf("ok    %s: %s\n", r.file.c_str(), r.name.c_str());
        } else {
            ++failed;
            std::printf("FAIL  %s: %s\n      %s\n", r.file.c_str(), r.name.c_str(), r.message.c_str());
        }
    }
    const int passed = static_cast<int>(results.size()) - failed;
    std::printf("%d passed, %d failed\n", passed, failed);
    // Flushed so that the summary is out before a possible message on stderr.
    std::fflush(stdout);
    // The results are already printed, so a report that cannot be written does not lose them. Its
    // exit code takes precedence over the one for failed tests.
    if (!options->junit.empty() && !writeJUnit(options->junit, results)) {
        std::fprintf(stderr, "orn: cannot write %s\n", options->junit.c_str());
        return kExitCannotWrite;
    }
    return failed == 0 ? kExitOk : kExitTestsFailed;
}

}  // namespace orn::app
