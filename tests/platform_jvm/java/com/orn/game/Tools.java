package com.orn.game;

import com.orn.engine.OrnPlayer;

// The device services class, answering with fixed values and remembering what it was given.
public final class Tools {
    public static int deviceIdCalls;
    public static long vibrated;
    public static String lastRequest = "";
    public static String lastNotification = "";

    public static String GetDeviceId() {
        deviceIdCalls++;
        return "";
    }

    public static int GetDeviceIdCalls() {
        return deviceIdCalls;
    }

    public static int GetChannelID() {
        return 42;
    }

    public static String GetChannelName() {
        return null;
    }

    public static boolean MicEnabled() {
        return true;
    }

    public static String GetMetaValue(String name) {
        return "meta:" + name + ":" + name.length();
    }

    public static int[] GetCutoutRect() {
        return new int[] {0, 0, 1080, 2000};
    }

    public static int[] GetCurrRealScreenSize() {
        return new int[] {1080, 2340};
    }

    public static String[] GetPermissionList() {
        return new String[] {"android.permission.RECORD_AUDIO", "日历"};
    }

    public static boolean GetIsEumlator() {
        throw new UnsupportedOperationException("no emulator check");
    }

    public static String GetBundleName() {
        throw new IllegalStateException("no bundle");
    }

    public static void PlayVibrate(long duration) {
        vibrated = duration;
    }

    public static boolean VibratedFor(int shift) {
        return vibrated == 1L << shift;
    }

    public static void RequestPermission(String json) {
        lastRequest = json;
    }

    public static String GetLastRequest() {
        return lastRequest;
    }

    public static void LocalNotification(int id, String message, long delay, int mode) {
        lastNotification = id + "|" + message + "|" + delay + "|" + mode;
    }

    public static int LiveThreads() {
        return Thread.getAllStackTraces().size();
    }

    // A flooding sender: count messages to "App" as fast as the host takes them.
    public static void Flood(int count) {
        for (int i = 0; i < count; ++i) OrnPlayer.SendMessage("App", "OnIatSuccMessage", "flood " + i);
    }

    public static String GetLastNotification() {
        return lastNotification;
    }
}
