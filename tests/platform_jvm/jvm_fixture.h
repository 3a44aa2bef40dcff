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
std::shared_ptr<platform::JniJavaSide> jniSide(std::string* whyNot = nullptr, bool* jvmStarted = nullptr);

// For a fixture's SetUp: the side, or a skip when there is no JVM, or a failure when the
// library did not load or install its side.
#define ORN_REQUIRE_JNI_SIDE(side)                                                    \
    do {                                                                              \
        std::string why;                                                              \
        bool started = false;                                                         \
        side = ::orn::test::jniSide(&why, &started);                                  \
        if (!side && !started) GTEST_SKIP() << "no JVM: " << why;                     \
        if (!side) FAIL() << "the library's entry did not install its side: " << why; \
    } while (false)

// The JVM the side runs on (after jniSide succeeded).
JavaVM* testJvm();

}  // namespace orn::test
