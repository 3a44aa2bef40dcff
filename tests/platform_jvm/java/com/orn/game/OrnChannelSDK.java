package com.orn.game;

import com.orn.engine.OrnChannelSDKEvents;
import com.orn.engine.OrnPlayer;

// The app's bridge to the channel SDK. Its SDK charges up to 648 (smallest units) and
// declines more; like a real SDK it answers later, on the UI thread.
public final class OrnChannelSDK {
    public static String lastRole = "";
    public static String toolBar = "hidden";

    public static void pay(String gameOrderId, String productId, String productName, int amount, int count,
                           String extraParam) {
        final String callback = amount * count <= 648 ? "onPaySuccess" : "onPayFailed";
        OrnPlayer.currentActivity.runOnUiThread(() -> OrnChannelSDKEvents.raise(
            callback, new String[] {"ch-" + gameOrderId, gameOrderId, extraParam}));
    }

    public static void submitRoleData(String roleId, String roleName, int roleLevel, String serverId,
                                      String serverName) {
        lastRole = roleId + "|" + roleName + "|" + roleLevel + "|" + serverId + "|" + serverName;
    }

    public static boolean isSupportFunction(int type) {
        return type == 2;
    }

    public static void showToolBar(int place) {
        toolBar = "at " + place;
    }

    public static void hideToolBar() {
        toolBar = "hidden";
    }

    public static String LastRole() {
        return lastRole;
    }

    public static String ToolBar() {
        return toolBar;
    }

    // The login the SDK reports on its own, with a user whose token the host must not log.
    public static void RaiseLogin() {
        OrnPlayer.currentActivity.runOnUiThread(() -> OrnChannelSDKEvents.raise(
            "onLoginSuccess", new String[] {"u-1", "英雄", "secret-token", "1700000000", ""}));
    }
}
