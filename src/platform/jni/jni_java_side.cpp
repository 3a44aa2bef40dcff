/*
 * Carries calls from C++ into Java and back through JNI. An outgoing call attaches its thread if
 * needed, opens a local frame, resolves the class through the kept loader, finds the method by a
 * signature built from the arguments, and turns a pending exception into a JavaException. Work for
 * the UI thread waits in a table under an id; Java gives that id back to runHost, which takes the
 * body out and runs it. The other two natives copy their strings into C++ and post them on.
 */
#include "platform/jni/jni_java_side.h"

#include <atomic>
#include <map>
#include <mutex>

#include "core/log.h"
#include "engine/scene/send_message.h"
#include "platform/channel_sdk.h"
#include "platform/java_strings.h"

namespace orn::platform {

namespace {

// FindClass wants "com/orn/engine/OrnHostRunnable", while ClassLoader.loadClass, used for the
// later look-ups, wants the dots.
std::string slashed(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// Pushes a local frame and pops it on every way out.
class LocalFrame {
public:
    // Room for `extra` references beyond the few every call makes (class, method, result).
    explicit LocalFrame(JNIEnv* env, std::size_t extra = 0) : env_(env) {
        // A call with three arguments asks for 19 slots. When the push fails the constructor
        // throws, so the destructor does not run and no frame is popped that was never pushed.
        if (env_->PushLocalFrame(jint(16 + extra)) != 0) throw JavaException("JNI: no room for local references");
    }
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// A null string reads as empty; a caller that must tell the two apart looks at isNull in the
// JavaResult. The characters are copied before they are released, so the result does not depend on
// the Java string.
std::string fromJava(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize length = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) return {};
    std::u16string units(reinterpret_cast<const char16_t*>(chars), std::size_t(length));
    env->ReleaseStringChars(s, chars);
    return utf16ToUtf8(units);
}

// The result is a local reference owned by the frame open at the time. The length is passed along,
// so a NUL inside the text does not cut it short.
jstring toJava(JNIEnv* env, const std::string& s) {
    std::u16string units = utf8ToUtf16(s);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

// Throws the pending Java exception (cleared) as a JavaException about `what`.
void check(JNIEnv* env, const std::string& what) {
    // Few JNI functions may be called while an exception is pending, so this follows each step
    // that can throw, before its result is used.
    if (!env->ExceptionCheck()) return;
    jthrowable thrown = env->ExceptionOccurred();
    // The throwable is fetched before the clear, which would lose it, and the clear comes before
    // toString, which may not be called with an exception pending.
    env->ExceptionClear();
    std::string text = "unknown Java exception";
    if (jclass objectClass = env->FindClass("java/lang/Object")) {
        jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString is Java code and can throw as well; that second exception is dropped and the
        // placeholder text stays.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else
            text = fromJava(env, s);
    }
    throw JavaException(what + ": " + text);
}

// Fills the jvalue union member that fits each argument's type. These must agree with the codes
// signature() gives for the same arguments, since the JVM reads the union by the method's
// signature. Strings and arrays become local references, for which the caller's frame reserves
// args.size() slots.
std::vector<jvalue> toJava(JNIEnv* env, const JavaArgs& args, const std::string& what) {
    std::vector<jvalue> out(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const JavaArg& a = args[i];
        jvalue& v = out[i];
        if (auto* b = std::get_if<bool>(&a))
            v.z = *b ? JNI_TRUE : JNI_FALSE;
        else if (auto* n = std::get_if<int32_t>(&a))
            v.i = *n;
        else if (auto* l = std::get_if<int64_t>(&a))
            v.j = *l;
        else if (auto* f = std::get_if<float>(&a))
            v.f = *f;
        else if (auto* d = std::get_if<double>(&a))
            v.d = *d;
        else if (auto* s = std::get_if<std::string>(&a))
            v.l = toJava(env, *s);
        else {
            const auto& bytes = std::get<std::vector<uint8_t>>(a);
            jbyteArray array = env->NewByteArray(jsize(bytes.size()));
            if (array)
                env->SetByteArrayRegion(array, 0, jsize(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
            v.l = array;
        }
        // Checked per argument, because a failed allocation leaves an exception pending that the
        // next NewString or NewByteArray must not meet.
        check(env, what);
    }
    return out;
}

// Copies the object's contents out, so the result stays valid after the caller's frame is popped.
// A null object returns early with isNull set and the containers untouched.
JavaResult fromJava(JNIEnv* env, jobject object, JavaType type) {
    JavaResult r;
    r.type = type;
    r.isNull = object == nullptr;
    if (!object) return r;
    if (type == JavaType::String) {
        r.text = fromJava(env, static_cast<jstring>(object));
    } else if (type == JavaType::IntArray) {
        auto array = static_cast<jintArray>(object);
        r.ints.resize(std::size_t(env->GetArrayLength(array)));
        env->GetIntArrayRegion(array, 0, jsize(r.ints.size()), reinterpret_cast<jint*>(r.ints.data()));
    } else if (type == JavaType::StringArray) {
        auto array = static_cast<jobjectArray>(object);
        jsize n = env->GetArrayLength(array);
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            r.strings.push_back(fromJava(env, s));
            // Released in the loop: the frame reserves only 16 slots plus one per argument, and a
            // long array would outgrow that.
            env->DeleteLocalRef(s);
        }
    }
    return r;
}

// Bodies handed to OrnHostRunnable, by id: Java hands back only the id, never a pointer.
struct Runnables {
    // Guards both the map and the counter: a body is added on the calling thread and taken out on
    // the UI thread.
    std::mutex lock;
    std::map<jlong, std::function<void()>> bodies;
    // Ids count up from 1 and are not reused, so a late or repeated id cannot reach another call's
    // body.
    jlong next = 1;
};

Runnables& runnables() {
    static Runnables r;
    return r;
}

void JNICALL runHost(JNIEnv*, jclass, jlong id) {
    std::function<void()> body;
    {
        std::lock_guard guard(runnables().lock);
        auto found = runnables().bodies.find(id);
        // An id that was already run or forgotten is ignored, so a body runs at most once.
        if (found == runnables().bodies.end()) return;
        // Moved out under the lock but run after it is released: a body that calls runOnUiThread
        // takes the same lock again and would otherwise deadlock.
        body = std::move(found->second);
        runnables().bodies.erase(found);
    }
    try {
        body();
    } catch (...) {
        // Nothing may unwind into the JVM; the body reports its own failures.
    }
}

void JNICALL sendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    engine::SendMessage::post(fromJava(env, object), fromJava(env, method), fromJava(env, text));
}

// The channel SDK's callbacks, from whichever thread the SDK calls back on: the host
// delivers them on its main thread between frames.
void JNICALL raiseChannelEvent(JNIEnv* env, jclass, jstring callback, jobjectArray fields) {
    std::vector<std::string> values;
    // A null array counts as no fields; a null element becomes an empty string, which keeps the
    // later fields in position.
    jsize n = fields ? env->GetArrayLength(fields) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(fields, i));
        values.push_back(fromJava(env, s));
        env->DeleteLocalRef(s);
    }
    try {
        ChannelSDK::postFromJava(fromJava(env, callback), std::move(values));
    } catch (const std::exception& e) {
        // Nothing may unwind into the JVM.
        OrnLog::LogError(std::string("ChannelSDK: ") + e.what());
    }
}

// A thread the side attached is detached when it ends: a thread that exits attached leaves
// a dead thread in the JVM (and aborts the process on Android).
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

// A JNIEnv belongs to one thread, so it is fetched for each use rather than stored. A thread the
// JVM already knows gets its existing one.
JNIEnv* attachedEnv(JavaVM* vm) {
    void* e = nullptr;
    if (vm->GetEnv(&e, JNI_VERSION_1_6) == JNI_EDETACHED) {
        // Attached as a daemon so that the JVM does not wait for this thread when it shuts down.
        if (vm->AttachCurrentThreadAsDaemon(&e, nullptr) != JNI_OK)
            throw JavaException("JNI: cannot attach this thread to the JVM");
        // Constructed only on the path that attached the thread, so threads that Java owns, or
        // that others attached, are not detached by it.
        thread_local AttachedThread attached;
        attached.vm = vm;
    }
    return static_cast<JNIEnv*>(e);
}

}  // namespace

// The loader the side was made under and the classes resolved through it, as global
// references. Resolving takes the lock: the UI thread's bodies look classes up too.
struct JniJavaSide::Classes {
    JavaVM* vm;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    std::mutex lock;
    std::map<std::string, jclass> byName;

    // Must run where FindClass can see the app's classes, as it does in JNI_OnLoad. It finds one
    // known class there and takes that class's loader, through which get() then resolves names on
    // any thread.
    Classes(JavaVM* vm, JNIEnv* e, const std::string& knownClass) : vm(vm) {
        LocalFrame frame(e);
        jclass known = e->FindClass(slashed(knownClass).c_str());
        check(e, "JNI: class " + knownClass);
        jmethodID getLoader =
            e->GetMethodID(e->FindClass("java/lang/Class"), "getClassLoader", "()Ljava/lang/ClassLoader;");
        check(e, "JNI: Class.getClassLoader");
        jobject l = e->CallObjectMethod(known, getLoader);
        check(e, "JNI: Class.getClassLoader");
        if (!l) throw JavaException("JNI: " + knownClass + " has no class loader");
        loadClass =
            e->GetMethodID(e->FindClass("java/lang/ClassLoader"), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        check(e, "JNI: ClassLoader.loadClass");
        // The frame drops `l` when the constructor returns; the global reference keeps the loader
        // usable afterwards and from other threads. The method id is not a reference and needs no
        // such step.
        loader = e->NewGlobalRef(l);
    }

    ~Classes() {
        // Without an attached thread at the end of a run there is nobody to release them to.
        void* env = nullptr;
        if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return;
        auto* e = static_cast<JNIEnv*>(env);
        for (auto& [name, cls] : byName) e->DeleteGlobalRef(cls);
        if (loader) e->DeleteGlobalRef(loader);
    }

    // The class named with dots, resolved once.
    jclass get(JNIEnv* e, const std::string& name) {
        // Held through the look-up, so two threads asking for the same new class do not both
        // create a global reference, one of which would be lost.
        std::lock_guard guard(lock);
        if (auto found = byName.find(name); found != byName.end()) return found->second;
        LocalFrame frame(e);
        auto cls = static_cast<jclass>(e->CallObjectMethod(loader, loadClass, toJava(e, name)));
        // Throws before anything is stored, so a failed look-up is not remembered and the next
        // call tries again.
        check(e, name);
        // The cached class must outlive this frame and serve other threads, which a local
        // reference cannot do. Callers borrow it and must not delete it.
        auto global = static_cast<jclass>(e->NewGlobalRef(cls));
        byName.emplace(name, global);
        return global;
    }

    // The player class's "currentActivity", read at each use: the activity may be recreated.
    jobject currentActivity(JNIEnv* e, const Names& names) {
        jclass player = get(e, names.playerClass);
        jfieldID field = e->GetStaticFieldID(player, "currentActivity", names.activityType.c_str());
        check(e, names.playerClass + ".currentActivity");
        jobject a = e->GetStaticObjectField(player, field);
        if (!a) throw JavaException(names.playerClass + ".currentActivity is null");
        return a;
    }

    // The JVM matches the native by name and signature; a class that does not declare it raises an
    // exception, which check turns into a failed construction.
    void registerNative(JNIEnv* e, const std::string& cls, JNINativeMethod method) {
        jclass c = get(e, cls);
        e->RegisterNatives(c, &method, 1);
        check(e, "JNI: native " + cls + "." + method.name);
    }
};

JniJavaSide::JniJavaSide(JavaVM* vm, Names names) : mVm(vm), mNames(std::move(names)) {
    JNIEnv* e = attachedEnv(mVm);
    // Comes first because the registrations resolve their classes through it. The runnable's class
    // serves as the known class whose loader is kept.
    mClasses = std::make_shared<Classes>(mVm, e, mNames.runnableClass);
    LocalFrame frame(e);
    mClasses->registerNative(e, mNames.playerClass,
                             {const_cast<char*>("SendMessage"),
                              const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                              reinterpret_cast<void*>(&sendMessage)});
    mClasses->registerNative(
        e, mNames.runnableClass,
        {const_cast<char*>("runHost"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&runHost)});
    mClasses->registerNative(e, mNames.channelEventsClass,
                             {const_cast<char*>("raise"), const_cast<char*>("(Ljava/lang/String;[Ljava/lang/String;)V"),
                              reinterpret_cast<void*>(&raiseChannelEvent)});
}

JniJavaSide::~JniJavaSide() = default;

bool JniJavaSide::installFromLoad(JavaVM* vm) {
    try {
        JavaSide::install(std::make_shared<JniJavaSide>(vm, Names{}));
        OrnLog::Log("JNI: the Java side is installed");
        return true;
    } catch (const std::exception& e) {
        OrnLog::LogError(std::string("JNI: the Java side cannot be installed: ") + e.what());
        // The exception stops here, as it may not unwind into the JVM; JNI_OnLoad turns the false
        // into JNI_ERR, which makes the library load fail.
        return false;
    }
}

// An int32_t, a string, an int64_t and an int32_t with a Void result give
// "(ILjava/lang/String;JI)V".
std::string JniJavaSide::signature(const JavaArgs& args, JavaType result) {
    // Indexed by the variant's index, so the order must follow the alternatives of JavaArg; a new
    // alternative needs a code here and a branch in toJava.
    static const char* const argCodes[] = {"Z", "I", "J", "F", "D", "Ljava/lang/String;", "[B"};
    std::string s = "(";
    for (const auto& a : args) s += argCodes[a.index()];
    s += ')';
    switch (result) {
        case JavaType::Void:
            return s + "V";
        case JavaType::String:
            return s + "Ljava/lang/String;";
        case JavaType::Int:
            return s + "I";
        case JavaType::Bool:
            return s + "Z";
        case JavaType::IntArray:
            return s + "[I";
        case JavaType::StringArray:
            return s + "[Ljava/lang/String;";
    }
    return s + "V";
}

JavaResult JniJavaSide::callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                                   JavaType result) {
    JNIEnv* e = attachedEnv(mVm);
    // Opened before the first local reference is made, and popped after the result has been copied
    // into C++ values.
    LocalFrame frame(e, args.size());
    const std::string what = className + "." + method;
    jclass cls = mClasses->get(e, className);
    // The look-up is exact: an int32_t argument does not find a method that takes a long, and the
    // failure surfaces as a JavaException from the next check.
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature(args, result).c_str());
    check(e, what);
    std::vector<jvalue> values = toJava(e, args, what);
    const jvalue* v = values.data();
    JavaResult r;
    r.type = result;
    switch (result) {
        case JavaType::Void:
            e->CallStaticVoidMethodA(cls, id, v);
            break;
        case JavaType::Int:
            r.number = e->CallStaticIntMethodA(cls, id, v);
            break;
        case JavaType::Bool:
            r.flag = e->CallStaticBooleanMethodA(cls, id, v) == JNI_TRUE;
            break;
        default: {
            jobject o = e->CallStaticObjectMethodA(cls, id, v);
            // Checked before the object is read, since after a throw the returned reference means
            // nothing.
            check(e, what);
            return fromJava(e, o, result);
        }
    }
    // Covers the Void, Int and Bool calls; if Java threw, the number or flag just stored is
    // discarded with `r`.
    check(e, what);
    return r;
}

void JniJavaSide::callActivity(const std::string& method, const JavaArgs& args) {
    JNIEnv* e = attachedEnv(mVm);
    LocalFrame frame(e, args.size());
    jobject a = mClasses->currentActivity(e, mNames);
    const std::string what = "activity." + method;
    // Looked up on the activity's runtime class, so methods that a subclass adds are found too.
    jmethodID id = e->GetMethodID(e->GetObjectClass(a), method.c_str(), signature(args, JavaType::Void).c_str());
    check(e, what);
    std::vector<jvalue> values = toJava(e, args, what);
    e->CallVoidMethodA(a, id, values.data());
    check(e, what);
}

// Returns once the activity has accepted the runnable, without waiting for a body that is queued.
// A failure to hand it over throws here; what the body itself throws is swallowed in runHost.
void JniJavaSide::runOnUiThread(std::function<void()> body) {
    JNIEnv* e = attachedEnv(mVm);
    LocalFrame frame(e);
    jobject a = mClasses->currentActivity(e, mNames);
    jlong id;
    {
        std::lock_guard guard(runnables().lock);
        id = runnables().next++;
        // Stored before Java hears of the id, because the UI thread may run the body before the
        // call below returns.
        runnables().bodies[id] = std::move(body);
    }
    // Without this, a body that was never handed over would stay in the map with everything it
    // captured. Erasing an id that runHost already took does nothing.
    auto forget = [&] {
        std::lock_guard guard(runnables().lock);
        runnables().bodies.erase(id);
    };
    try {
        jclass cls = mClasses->get(e, mNames.runnableClass);
        jmethodID make = e->GetMethodID(cls, "<init>", "(J)V");
        check(e, mNames.runnableClass);
        jobject runnable = e->NewObject(cls, make, id);
        check(e, mNames.runnableClass);
        jmethodID run = e->GetMethodID(e->GetObjectClass(a), "runOnUiThread", "(Ljava/lang/Runnable;)V");
        check(e, "activity.runOnUiThread");
        e->CallVoidMethod(a, run, runnable);
        check(e, "activity.runOnUiThread");
    } catch (...) {
        forget();
        throw;
    }
}

// Reads the window's layout parameters, changes one field and sets them again, all on the UI
// thread. A missing window or missing parameters end it quietly.
void JniJavaSide::setWindowBrightness(float value) {
    // The body outlives this call: it holds copies, never this object.
    runOnUiThread([vm = mVm, names = mNames, classes = mClasses, value] {
        try {
            // Fetched anew because the body runs on the UI thread, where the caller's JNIEnv is
            // not valid.
            JNIEnv* e = attachedEnv(vm);
            LocalFrame frame(e);
            jobject a = classes->currentActivity(e, names);
            jmethodID getWindow = e->GetMethodID(e->GetObjectClass(a), "getWindow", ("()" + names.windowType).c_str());
            check(e, "activity.getWindow");
            jobject window = e->CallObjectMethod(a, getWindow);
            check(e, "activity.getWindow");
            if (!window) return;
            jclass windowClass = e->GetObjectClass(window);
            jmethodID get = e->GetMethodID(windowClass, "getAttributes", ("()" + names.layoutParamsType).c_str());
            check(e, "window.getAttributes");
            jobject params = e->CallObjectMethod(window, get);
            check(e, "window.getAttributes");
            if (!params) return;
            jfieldID brightness = e->GetFieldID(e->GetObjectClass(params), "screenBrightness", "F");
            check(e, "screenBrightness");
            e->SetFloatField(params, brightness, value);
            jmethodID set = e->GetMethodID(windowClass, "setAttributes", ("(" + names.layoutParamsType + ")V").c_str());
            check(e, "window.setAttributes");
            // Changing the field alters only the parameters object; handing it back is what makes
            // the window apply it.
            e->CallVoidMethod(window, set, params);
            check(e, "window.setAttributes");
        } catch (const JavaException& failure) {
            // On the UI thread nobody waits for an answer: the brightness stays, the log says why.
            OrnLog::LogWarning(std::string("screenBrightness: ") + failure.what());
        }
    });
}

}  // namespace orn::platform
