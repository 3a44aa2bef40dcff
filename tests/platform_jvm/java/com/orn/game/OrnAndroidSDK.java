package com.orn.game;

import com.orn.engine.OrnPlayer;

// The SDK bridge class: answers as the channel SDK would, and a coded message for logins.
public final class OrnAndroidSDK {
    public static String initSDK() {
        return null;
    }

    public static String loginSDK(String user, int server) {
        OrnPlayer.SendMessage("Platform Listener", "onPlatformFuncReceive", "12;login;" + user);
        return "{\"user\":\"" + user + "\",\"server\":" + server + ",\"name\":\"勇者🐉\"}";
    }

    public static String pay(String order, double amount) {
        return "";
    }

    public static String canSwitchAccount() {
        return "TRUE";
    }

    public static String getIsLogined() {
        return "maybe";
    }

    public static String getAppID() {
        return "app-7";
    }
}
