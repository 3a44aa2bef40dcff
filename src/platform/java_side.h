#pragma once
// The app's Java side as the host reaches it: static calls by class and method name with
// an argument list, the running activity's few methods, and (the other way) string
// messages that the engine delivers to named scene objects between frames. Two
// implementations: the JNI one an Android build runs, and an in-process stand-in for
// headless runs. Calls are made on the main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace orn::platform {

// One argument, typed as the Java method declares it (bytes are a Java byte[]).
using JavaArg = std::variant<bool, int32_t, int64_t, float, double, std::string, std::vector<uint8_t>>;
using JavaArgs = std::vector<JavaArg>;

enum class JavaType { Void, String, Int, Bool, IntArray, StringArray };

// What a call gave back; a null string or array has isNull set and an empty value.
struct JavaResult {
    JavaType type = JavaType::Void;
    bool isNull = false;
    std::string text;
    int32_t number = 0;
    bool flag = false;
    std::vector<int32_t> ints;
    std::vector<std::string> strings;
};

// A Java exception (or a missing class or method), turned into a host error.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaSide {
public:
    virtual ~JavaSide() = default;

    // A static method of the class named with dots ("com.orn.game.Tools").
    virtual JavaResult callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                                  JavaType result) = 0;
    // A void method of the current activity (the player class's "currentActivity").
    virtual void callActivity(const std::string& method, const JavaArgs& args) = 0;
    // The activity's "runOnUiThread" with a host runnable that runs `body` there.
    virtual void runOnUiThread(std::function<void()> body) = 0;
    // On the UI thread: the activity's "getWindow", then "getAttributes", the field
    // "screenBrightness" set to `value`, and "setAttributes" with them.
    virtual void setWindowBrightness(float value) = 0;
    // True for the in-process stand-in: a headless answer must never stand for what a real
    // Java side would answer.
    virtual bool headless() const { return false; }

    // The side the host talks to: the stand-in unless one was installed.
    static JavaSide& current();
    static void install(std::shared_ptr<JavaSide> side);
    static std::shared_ptr<JavaSide> installed();
};

// The typed forms of callStatic.
std::string javaString(const std::string& cls, const std::string& method, const JavaArgs& args = {});
// nullopt when Java answered null.
std::optional<std::string> javaStringOrNull(const std::string& cls, const std::string& method,
                                            const JavaArgs& args = {});
int32_t javaInt(const std::string& cls, const std::string& method, const JavaArgs& args = {});
bool javaBool(const std::string& cls, const std::string& method, const JavaArgs& args = {});
std::vector<int32_t> javaInts(const std::string& cls, const std::string& method, const JavaArgs& args = {});
std::vector<std::string> javaStrings(const std::string& cls, const std::string& method, const JavaArgs& args = {});
void javaVoid(const std::string& cls, const std::string& method, const JavaArgs& args = {});

}  // namespace orn::platform
