package android.app;

import android.view.Window;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

// The few members of the device's activity that the host reaches: a UI thread of its own
// and a window.
public class Activity {
    private static final ExecutorService ui = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "ui");
        t.setDaemon(true);
        return t;
    });
    private final Window window = new Window();

    public void runOnUiThread(Runnable r) {
        ui.execute(r);
    }

    public Window getWindow() {
        return window;
    }

    // For the tests: wait until the UI thread has run what was queued so far.
    public static void awaitUiThread() throws Exception {
        ui.submit(() -> {}).get(10, TimeUnit.SECONDS);
    }
}
