/*
 * Plays Java's part without a JVM: a call is logged, then answered from a table keyed by simple
 * class name and method, or by a null, zero or false default. setAnswer fills the table
 * beforehand, callsTo reads the log back, and reset empties both. Activity calls share the table
 * and the log under the class name "activity".
 */
#include "platform/java_stand_in.h"

#include "engine/scene/send_message.h"

namespace orn::platform {

namespace {

// A long run keeps only the latest calls.
constexpr std::size_t kCallsKept = 1000;

// "com.orn.Tools" becomes "Tools" and a name without a dot stays whole, so both spellings reach
// the same answer.
std::string simpleName(const std::string& className) {
    auto dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}

}  // namespace

std::shared_ptr<JavaStandIn> JavaStandIn::shared() {
    static auto standIn = std::make_shared<JavaStandIn>();
    return standIn;
}

void JavaStandIn::record(Call call) {
    // At 1000 entries the oldest 500 go in one erase, so the shifting is paid once per 500 calls,
    // not on each.
    if (mCalls.size() >= kCallsKept) mCalls.erase(mCalls.begin(), mCalls.begin() + kCallsKept / 2);
    mCalls.push_back(std::move(call));
}

JavaResult JavaStandIn::callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                                   JavaType result) {
    std::string cls = simpleName(className);
    // Recorded before the answer is looked up, so a call that throws still shows in the log.
    record({cls, method, args});
    JavaResult out;
    auto found = mAnswers.find({cls, method});
    if (found != mAnswers.end()) {
        if (found->second.throws) throw JavaException(found->second.error);
        out = found->second.value;
    } else {
        out.isNull = result == JavaType::String || result == JavaType::IntArray || result == JavaType::StringArray;
    }
    out.type = result;
    return out;
}

void JavaStandIn::callActivity(const std::string& method, const JavaArgs& args) {
    record({"activity", method, args});
    auto found = mAnswers.find({"activity", method});
    if (found != mAnswers.end() && found->second.throws) throw JavaException(found->second.error);
}

void JavaStandIn::runOnUiThread(std::function<void()> body) {
    if (body) body();
}

void JavaStandIn::setAnswer(const std::string& className, const std::string& method, Answer answer) {
    mAnswers[{simpleName(className), method}] = std::move(answer);
}

void JavaStandIn::sendMessage(std::string objectName, std::string method, std::string text) {
    engine::SendMessage::post(std::move(objectName), std::move(method), std::move(text));
}

std::vector<JavaStandIn::Call> JavaStandIn::callsTo(const std::string& className, const std::string& method) const {
    std::vector<Call> out;
    for (const auto& c : mCalls)
        if (c.className == className && c.method == method) out.push_back(c);
    return out;
}

void JavaStandIn::reset() {
    mAnswers.clear();
    mCalls.clear();
    mBrightness = -1;
}

}  // namespace orn::platform
