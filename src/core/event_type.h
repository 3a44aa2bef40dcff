#pragma once
// The event ids the game's scripts use. Any other integer is a valid id as well.

#include <cstdint>

namespace orn {

enum class OrnEventType : int32_t {
    event_string = 1,
    // Its listeners hear every posted event, after the posted id's own listeners.
    event_logic = 2,
    event_SplashScreenIsEnd = 3,
    event_FileCopyIsEnd = 4,
    event_AssetsUpgradeIsEnd = 5,
    event_Game_Start = 6,
    event_Game_Reset = 7,
    event_Game_Pause = 8,
    event_Game_Resume = 9,
    event_Game_Exit = 10,
    event_Game_Enter = 11,
    event_Game_Leave = 12,
    event_UI_Open = 13,
    event_UI_Close = 14,
    event_UI_OnFouce = 15,
    event_UI_LoseFouce = 16,
    event_World_BeginEnterWorld = 17,
    event_World_LoadProgress = 18,
    event_World_EnterWorld = 19,
    event_World_LeaveWorld = 20,
    event_NetworkConnect_OK = 21,
    event_NetworkConnect_Error = 22,
};

}  // namespace orn
