package com.orn.engine;

// The channel SDK's callbacks into the host. The app's SDK listener calls raise, from any
// thread, with the callback's name and its fields; the host delivers it on its main thread
// between frames. Fields: a user is (userId, userName, token, timeStamp, errorText), an
// error (text), a pay result (orderId, gameOrderId, extraParam), a text callback (text),
// the others none.
public final class OrnChannelSDKEvents {
    private OrnChannelSDKEvents() {}

    public static native void raise(String callback, String[] fields);
}
