package com.orn.game;

import com.orn.engine.OrnPlayer;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

// An activity stand-in: a UI thread of its own, a window with a brightness, the listener
// registration and "Exit".
public final class TestActivity {
    public static final class LayoutParams {
        public float screenBrightness = -1f;
    }

    public static final class Window {
        private LayoutParams applied = new LayoutParams();

        public LayoutParams getAttributes() {
            LayoutParams copy = new LayoutParams();
            copy.screenBrightness = applied.screenBrightness;
            return copy;
        }

        public void setAttributes(LayoutParams params) {
            applied = params;
        }
    }

    private static ExecutorService ui = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "ui");
        t.setDaemon(true);
        return t;
    });
    private final Window window = new Window();
    public static volatile boolean exited;
    public static volatile String listenerName = "";

    public void runOnUiThread(Runnable r) {
        ui.execute(r);
    }

    public Window getWindow() {
        return window;
    }

    public void Exit() {
        exited = true;
    }

    public void setInitApplicationListener(String name) {
        listenerName = name;
        OrnPlayer.SendMessage(name, "onConfigurationChanged", "orientation=landscape");
    }

    // For the tests: wait for what the UI thread has queued, then report the state.
    private static void awaitUiThread() throws Exception {
        ui.submit(() -> {}).get(10, TimeUnit.SECONDS);
    }

    public static int awaitBrightnessPercent() throws Exception {
        awaitUiThread();
        return Math.round(OrnPlayer.currentActivity.window.applied.screenBrightness * 100);
    }

    public static String ListenerName() {
        return listenerName;
    }

    public static boolean awaitExit() throws Exception {
        awaitUiThread();
        return exited;
    }
}
