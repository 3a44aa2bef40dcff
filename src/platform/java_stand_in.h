#pragma once
// The Java side of headless runs: answers that tests and scripts set beforehand, a record
// of every call, and messages posted to the engine as the Java side would send them.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/java_side.h"

namespace orn::platform {

class JavaStandIn : public JavaSide {
public:
    struct Call {
        std::string className;  // the simple name ("Tools"); "activity" for the activity
        std::string method;
        JavaArgs args;
    };
    // What a method answers; the field the caller's result type names is read. With
    // `error` set the call throws a JavaException with that text instead.
    struct Answer {
        JavaResult value;
        std::string error;
        bool throws = false;
    };

    static std::shared_ptr<JavaStandIn> shared();

    JavaResult callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                          JavaType result) override;
    void callActivity(const std::string& method, const JavaArgs& args) override;
    // There is no UI thread here: the body runs at once.
    void runOnUiThread(std::function<void()> body) override;
    void setWindowBrightness(float value) override { mBrightness = value; }
    bool headless() const override { return true; }

    // className is the simple name; an unset method answers null, 0 or false.
    void setAnswer(const std::string& className, const std::string& method, Answer answer);
    // As the Java side sends it: delivered at the start of the next frame.
    static void sendMessage(std::string objectName, std::string method, std::string text);

    // The calls made to className.method, oldest first (a long run forgets the oldest).
    std::vector<Call> callsTo(const std::string& className, const std::string& method) const;
    float windowBrightness() const { return mBrightness; }
    // Forgets answers, calls and the brightness.
    void reset();

private:
    void record(Call call);

    std::map<std::pair<std::string, std::string>, Answer> mAnswers;
    std::vector<Call> mCalls;
    float mBrightness = -1;
};

}  // namespace orn::platform
