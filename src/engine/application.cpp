/*
 * Keeps the application's settings, quit request and last opened URL in one state object, built on
 * first use and reached by every static method. Building it works out the default paths and the
 * device identifier. Resetting replaces the whole object, so values set by the host are lost
 * together with the quit request.
 */
#include "engine/application.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fmt/format.h>

#include "engine/guid.h"
#include "engine/log.h"

namespace orn::engine {

namespace {

struct ApplicationState {
    ApplicationSettings settings;
    bool quitRequested = false;
    int quitCode = 0;
    std::string lastOpenedURL;
};

ApplicationState& state() {
    static ApplicationState s;
    return s;
}

uint64_t fnv1a(std::string_view text, uint64_t basis) {
    uint64_t hash = basis;
    // Unsigned, so that a byte above 127 is not sign-extended into the upper bits of the hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string machineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string id;
        // An unreadable or blank file falls through to the next path.
        if (file >> id && !id.empty()) return id;
    }
    return {};
}

std::string computeDeviceIdentifier() {
    const std::string id = machineId();
    if (id.empty()) return Guid::newGuid().toString();
    // Salted so the identifier cannot be matched against the machine id other programs see.
    const std::string salted = "orn-device:" + id;
    // Two bases give two different 64-bit halves; zero padding keeps the result at 32 hex digits.
    return fmt::format("{:016x}{:016x}", fnv1a(salted, 0xcbf29ce484222325ull), fnv1a(salted, 0x84222325cbf29ce4ull));
}

const std::string& deviceIdentifier() {
    // Computed once per process, so even a random identifier survives a reset.
    static const std::string identifier = computeDeviceIdentifier();
    return identifier;
}

std::string workingDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string(".") : path.string();
}

std::string defaultPersistentDataPath() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/orn";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/orn";
    return workingDirectory() + "/persistent";
}

}  // namespace

// Members are initialised in declaration order, so dataPath must stay declared before
// streamingAssetsPath, which is built from it.
ApplicationSettings::ApplicationSettings()
    : dataPath(workingDirectory()),
      persistentDataPath(defaultPersistentDataPath()),
      streamingAssetsPath(dataPath + "/streaming"),
      deviceUniqueIdentifier(deviceIdentifier()) {}

void Application::quit(int code) {
    state().quitRequested = true;
    state().quitCode = code;
}

bool Application::quitRequested() { return state().quitRequested; }
int Application::quitCode() { return state().quitCode; }
ApplicationSettings& Application::settings() { return state().settings; }

void Application::openURL(std::string url) {
    Log::info(fmt::format("openURL: {}", url));
    state().lastOpenedURL = std::move(url);
}

const std::string& Application::lastOpenedURL() { return state().lastOpenedURL; }

void Application::reset() { state() = ApplicationState{}; }

}  // namespace orn::engine
