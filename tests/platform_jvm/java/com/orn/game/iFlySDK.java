package com.orn.game;

import com.orn.engine.OrnPlayer;

// Speech input: "recognises" the audio by its size and reports back to "App".
public final class iFlySDK {
    public static int iFlySDK_IAT_Run(byte[] buffer, int size) {
        if (buffer.length != size) {
            OrnPlayer.SendMessage("App", "OnIatFailMessage", "size " + size + " != " + buffer.length);
            return -1;
        }
        OrnPlayer.SendMessage("App", "OnIatSuccMessage", "你好 " + size);
        return 0;
    }
}
