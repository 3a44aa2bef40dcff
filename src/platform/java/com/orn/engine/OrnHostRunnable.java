package com.orn.engine;

// A Runnable the host hands to the Java side: run() calls back into the host with the
// id under which the host keeps the body. The host runs each body once.
public final class OrnHostRunnable implements Runnable {
    private final long id;

    public OrnHostRunnable(long id) {
        this.id = id;
    }

    private static native void runHost(long id);

    @Override
    public void run() {
        runHost(id);
    }
}
