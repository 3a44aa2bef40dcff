package com.orn.engine;

import android.app.Activity;
import com.orn.game.TestActivity;

// The engine's player class as the host reaches it: the running activity, and the message
// sender into the engine (registered by the host).
public final class OrnPlayer {
    public static Activity currentActivity = new TestActivity();

    public static native void SendMessage(String objectName, String method, String text);
}
