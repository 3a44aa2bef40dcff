package android.view;

// A window whose attributes are copied out and written back, as on a device.
public class Window {
    private WindowManager.LayoutParams applied = new WindowManager.LayoutParams();

    public WindowManager.LayoutParams getAttributes() {
        WindowManager.LayoutParams copy = new WindowManager.LayoutParams();
        copy.screenBrightness = applied.screenBrightness;
        return copy;
    }

    public void setAttributes(WindowManager.LayoutParams params) {
        applied = params;
    }
}
