/*
 * Starts the process's one JVM on first use, has Java code load the host library through a class
 * loader of its own, and hands out the JNI side that the library's entry installs. jniSide does
 * this once and keeps the outcome, success or failure, for later callers. Failures travel as text,
 * from pendingException through loadHostBehindOwnLoader to the caller, and an empty text means
 * success. testJvm gives a usable pointer only after jniSide has started the JVM.
 */
#include "jvm_fixture.h"

#include <string>

namespace orn::test {

namespace {

// Stays null until a JVM is created, which is how jniSide tells a missing JVM from a library that
// failed to load.
JavaVM* sVm = nullptr;

// The pending exception's text, cleared; empty when none is pending.
std::string pendingException(JNIEnv* e) {
    // The throwable has to be fetched before the clear, and the clear has to come before the
    // lookups below, since JNI forbids most calls while an exception is pending.
    if (!e->ExceptionCheck()) return {};
    jthrowable thrown = e->ExceptionOccurred();
    e->ExceptionClear();
    jmethodID toString = e->GetMethodID(e->FindClass("java/lang/Object"), "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(e->CallObjectMethod(thrown, toString));
    const char* chars = text ? e->GetStringUTFChars(text, nullptr) : nullptr;
    // The fallback must not be empty, because callers read an empty text as success.
    std::string out = chars ? chars : "a Java exception";
    if (chars) e->ReleaseStringUTFChars(text, chars);
    return out;
}

// new URLClassLoader({dir}).loadClass("com.orn.game.AppStart").loadHost(library)
std::string loadHostBehindOwnLoader(JNIEnv* e, const char* dir, const char* library) {
    jclass fileClass = e->FindClass("java/io/File");
    jobject file =
        e->NewObject(fileClass, e->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"), e->NewStringUTF(dir));
    jobject uri = e->CallObjectMethod(file, e->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    jobject url = e->CallObjectMethod(uri, e->GetMethodID(e->FindClass("java/net/URI"), "toURL", "()Ljava/net/URL;"));
    if (auto failure = pendingException(e); !failure.empty()) return failure;
    jobjectArray urls = e->NewObjectArray(1, e->FindClass("java/net/URL"), url);
    jclass loaderClass = e->FindClass("java/net/URLClassLoader");
    jobject loader = e->NewObject(loaderClass, e->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    jmethodID loadClass =
        e->GetMethodID(e->FindClass("java/lang/ClassLoader"), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    auto start = static_cast<jclass>(e->CallObjectMethod(loader, loadClass, e->NewStringUTF("com.orn.game.AppStart")));
    if (auto failure = pendingException(e); !failure.empty()) return failure;
    e->CallStaticVoidMethod(start, e->GetStaticMethodID(start, "loadHost", "(Ljava/lang/String;)V"),
                            e->NewStringUTF(library));
    return pendingException(e);
}

}  // namespace

std::shared_ptr<platform::JniJavaSide> jniSide(std::string* whyNot, bool* jvmStarted) {
    // Declared ahead of side because the initialiser below writes to it; that initialiser runs
    // once, so the reason persists for later calls.
    static std::string failure;
    static std::shared_ptr<platform::JniJavaSide> side = []() -> std::shared_ptr<platform::JniJavaSide> {
        // Nothing of the app on the system class path.
        JavaVMOption options[] = {{const_cast<char*>("-Djava.class.path=/nonexistent"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&sVm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            sVm = nullptr;
            failure = "JNI_CreateJavaVM failed";
            return nullptr;
        }
        // Emptied first, so that a side found after the load can only have been put there during
        // it.
        platform::JavaSide::install(nullptr);
        failure = loadHostBehindOwnLoader(env, ORN_JAVA_CLASSES, ORN_JNI_LIBRARY);
        if (!failure.empty()) return nullptr;
        auto installed = std::dynamic_pointer_cast<platform::JniJavaSide>(platform::JavaSide::installed());
        if (!installed) failure = "the library's entry installed no JNI side";
        return installed;
    }();
    if (whyNot) *whyNot = failure;
    if (jvmStarted) *jvmStarted = sVm != nullptr;
    return side;
}

JavaVM* testJvm() { return sVm; }

}  // namespace orn::test
