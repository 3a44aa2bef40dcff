package com.orn.game;

// Loads the host's library as the app does, so that the library's entry runs under this
// class's loader.
public final class AppStart {
    public static void loadHost(String path) {
        System.load(path);
    }
}
