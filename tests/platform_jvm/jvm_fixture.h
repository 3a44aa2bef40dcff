#pragma once
// One desktop JVM for the whole test program (a process can start only one). As on a
// device, the app's classes are not on the system class path: they sit behind a class
// loader of their own, and one of them loads the host's library, whose entry installs the
// JNI side.

#include <memory>

#include <jni.h>

#include "platform/jni/jni_java_side.h"

namespace orn::test {

// The JNI side the library's entry installed; null (and a reason) when the JVM could not
// start or the library did not load.
std::shared_ptr<platform::JniJavaSide> jniSide(std::string* whyNot = nullptr);

// The JVM the side runs on (after jniSide succeeded).
JavaVM* testJvm();

}  // namespace orn::test
