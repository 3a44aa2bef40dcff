#include "app/crash_report.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

#include <backward.hpp>
#include <lua.hpp>

#include "core/app.h"
#include "engine/application.h"
#include "lua/call.h"
#include "script/script_component.h"
#include "script/scripts.h"

namespace orn::app {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kStackDepth = 64;
// The handlers run on their own stack, so that a stack overflow is reported too; symbolising
// needs more than the minimum signal stack.
constexpr size_t kHandlerStackSize = 1 << 20;

std::string& crashFile() {
    static std::string path;
    return path;
}
std::atomic<bool> reporting{false};

std::string nativeStack(void* faultAddress, void* context) {
    backward::StackTrace trace;
    if (faultAddress)
        trace.load_from(faultAddress, kStackDepth, context);
    else
        trace.load_here(kStackDepth);
    backward::Printer printer;
    printer.snippet = false;
    printer.color_mode = backward::ColorMode::never;
    printer.address = true;
    printer.object = true;
    std::ostringstream out;
    printer.print(trace, out);
    return out.str();
}

std::string scriptTraceback() {
    auto scripts = std::dynamic_pointer_cast<OrnScripts>(OrnApp::scripts());
    lua_State* L = scripts && scripts->script() ? scripts->script()->state() : nullptr;
    return L ? lua::traceback(L) : "(no script state)";
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) return;
        text.remove_prefix(static_cast<size_t>(written));
    }
}

// Best effort: the process is already broken, so each part is written as soon as it is known.
void report(const std::string& cause, void* faultAddress, void* context) {
    if (reporting.exchange(true)) return;  // a crash while reporting ends the process plainly
    const std::string text =
        "orn: crashed: " + cause + "\n" + nativeStack(faultAddress, context) + "Lua " + scriptTraceback() + "\n";
    writeAll(STDERR_FILENO, text);
    const int fd = ::open(crashFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        writeAll(STDERR_FILENO,
                 "orn: cannot write the crash report " + crashFile() + ": " + std::strerror(errno) + "\n");
        return;
    }
    writeAll(fd, text);
    ::close(fd);
    writeAll(STDERR_FILENO, "orn: crash report written to " + crashFile() + "\n");
}

void* faultAddressOf(void* context) {
#if defined(__x86_64__)
    return reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    return nullptr;
#endif
}

void onFatalSignal(int signal, siginfo_t*, void* context) {
    report(std::string("signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")", faultAddressOf(context),
           context);
    // Ends the process by the same signal once this handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onTerminate() {
    std::string cause = "uncaught exception";
    if (std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            cause += std::string(": ") + e.what();
        } catch (...) {
            cause += " (not a std::exception)";
        }
    }
    report(cause, nullptr, nullptr);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

int testCrash(lua_State* L) {
    const std::string_view kind = luaL_checkstring(L, 1);
    // A real signal, not undefined behaviour, so that the sanitizers let it through.
    if (kind == "signal") std::raise(SIGSEGV);
    if (kind == "exception") {
        // Uncaught where nothing can catch it: on a worker thread, as the host's own threads
        // would let one escape. The script waits in this call meanwhile.
        std::thread([] { throw std::runtime_error("deliberate exception (ORN_TEST_CRASH)"); }).join();
    }
    return luaL_error(L, "TestCrash: the kind is \"signal\" or \"exception\", not \"%s\"", kind.data());
}

void installHandlers() {
    alignas(16) static char handlerStackBytes[kHandlerStackSize];
    stack_t handlerStack{};
    handlerStack.ss_sp = handlerStackBytes;
    handlerStack.ss_size = kHandlerStackSize;
    sigaltstack(&handlerStack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
    std::set_terminate(onTerminate);
}

}  // namespace

void enableCrashReport() {
    static const bool installed = (installHandlers(), true);
    (void)installed;
    crashFile() = engine::Application::settings().persistentDataPath + "/crash-report.txt";
    const char* test = std::getenv("ORN_TEST_CRASH");
    if (test && std::string_view(test) == "1") {
        auto scripts = std::dynamic_pointer_cast<OrnScripts>(OrnApp::scripts());
        if (lua_State* L = scripts && scripts->script() ? scripts->script()->state() : nullptr)
            lua_register(L, "TestCrash", testCrash);
    }
}

}  // namespace orn::app
