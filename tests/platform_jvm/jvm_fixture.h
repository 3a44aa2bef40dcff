#pragma once
// One desktop JVM for the whole test program (a process can start only one), with the
// Java side's classes on its class path, and the JNI side installed over it.

#include <memory>

#include <jni.h>

#include "platform/jni/jni_java_side.h"

namespace orn::test {

// The JVM and the JNI side; null (and a reason) when the JVM could not start.
std::shared_ptr<platform::JniJavaSide> jniSide(std::string* whyNot = nullptr);

}  // namespace orn::test
