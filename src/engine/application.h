#pragma once

#include <string>

namespace orn::engine {

// Facts about the running application that scripts read and the host sets at boot.
// Engine::reset restores these defaults.
struct ApplicationSettings {
    std::string dataPath;             // default: the working directory
    std::string persistentDataPath;   // default: $XDG_DATA_HOME/orn or ~/.local/share/orn
    std::string streamingAssetsPath;  // default: <dataPath>/streaming
    bool isEditor = false;
    std::string version = "1.0.0";
    std::string identifier = "com.orn.demo";
    std::string companyName = "Orn";
    std::string productName = "Orn Demo";
    // Stable per machine: a hash of /etc/machine-id (never the id itself); where no machine
    // id can be read, a random one that lasts for this process.
    std::string deviceUniqueIdentifier;

    ApplicationSettings();
};

class Application {
public:
    // Asks the frame loop to stop after the current frame; Engine::run returns the code.
    static void quit(int code);
    static bool quitRequested();
    static int quitCode();

    static ApplicationSettings& settings();

    // There is no desktop to open it on: the URL is logged and remembered.
    static void openURL(std::string url);
    static const std::string& lastOpenedURL();

private:
    friend class Engine;
    static void reset();
};

}  // namespace orn::engine
