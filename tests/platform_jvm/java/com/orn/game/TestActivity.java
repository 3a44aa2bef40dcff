package com.orn.game;

import android.app.Activity;
import com.orn.engine.OrnPlayer;

// The app's activity: the listener registration and "Exit".
public final class TestActivity extends Activity {
    public static volatile boolean exited;
    public static volatile String listenerName = "";

    public void Exit() {
        exited = true;
    }

    public void setInitApplicationListener(String name) {
        listenerName = name;
        OrnPlayer.SendMessage(name, "onConfigurationChanged", "orientation=landscape");
    }

    // For the tests: what the UI thread did once it has run what was queued.
    public static int awaitBrightnessPercent() throws Exception {
        awaitUiThread();
        return Math.round(OrnPlayer.currentActivity.getWindow().getAttributes().screenBrightness * 100);
    }

    public static String ListenerName() {
        return listenerName;
    }

    public static boolean awaitExit() throws Exception {
        awaitUiThread();
        return exited;
    }

    public static boolean awaitIdle() throws Exception {
        awaitUiThread();
        return true;
    }
}
