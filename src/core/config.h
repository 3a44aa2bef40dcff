#pragma once
// The framework's settings: plain statics with their defaults, which the scripts may read
// and overwrite at run time. Written only on the main thread.

#include <string>

namespace orn {

struct OrnConfig {
    static inline bool isDebug = true;
    static inline bool isDebugAssets = false;
    // Off by default: on, they log a few lines for every frame and every web request.
    static inline bool isDebugNetWork = false;
    static inline bool isDebugNetWorkInDeep = false;
    // Web requests' form fields (names and values, passwords included) in the debug log of
    // isDebugNetWork: enciphered with the shared key, and decrypted in editor mode.
    static inline bool isDebugNetWorkFieldValues = false;
    static inline std::string _SDCARD_ASSETS_NAME = "packageFile.pck";
    // Life, in seconds, an asset handle takes when its count falls to 0; stored and reported only.
    static inline float _ASSETS_LIFE_TIME = 30.0f;
    static inline bool _ASSETS_UNLOAD_FALSE_WHEN_LOADED_ = false;
    // Keys under which a script table holds its behaviour component and its module.
    static inline std::string _SCRIPT_BEHAVIOUR_NAME_ = "Behaviour";
    static inline std::string _SCRIPT_CONTAINER_NAME_ = "container";
};

// Registry names of the framework's well-known objects.
struct OrnConfig_Module {
    static inline std::string MODULE_ASSETSMANAGER = "AssetsManager";
    static inline std::string MODULE_THREAD = "ThreadManager";
    static inline std::string MODULE_SCTIPT = "GAME_GOD";
};

// Names of the script methods that modules and behaviours call on their tables.
struct OrnConfig_Script {
    static inline std::string _awake_ref_ = "awake";
    static inline std::string _start_ref_ = "start";
    static inline std::string _onDestroy_ref_ = "onDestroy";
    static inline std::string _onEnable_ref_ = "onEnable";
    static inline std::string _onDisable_ref_ = "onDisable";
    static inline std::string _onTriggerEnter_ref_ = "onTriggerEnter";
    static inline std::string _onTriggerExit_ref_ = "onTriggerExit";
    static inline std::string _onInit_ref_ = "onInit";
    static inline std::string _onRemove_ref_ = "onRemove";
    static inline std::string _onMessage_ref_ = "onMessage";
    static inline std::string _onReset_ref_ = "onReset";
};

}  // namespace orn
