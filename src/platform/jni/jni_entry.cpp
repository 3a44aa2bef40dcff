// The library's entry: Java's System.loadLibrary (or System.load) calls it on the thread
// that loads the library, under the class loader of the app's class that loaded it. It
// installs the JNI side, which keeps that loader for every later look-up.

#include <jni.h>

#include "platform/jni/jni_java_side.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return orn::platform::JniJavaSide::installFromLoad(vm) ? JNI_VERSION_1_6 : JNI_ERR;
}
