/*
 * Holds the one JavaSide the program talks to and offers typed shortcuts over callStatic(). Each
 * shortcut asks for a JavaType and, unless it is Void, reads the matching field of the JavaResult;
 * exceptions from the side pass through.
 */
#include "platform/java_side.h"

#include "platform/java_stand_in.h"

namespace orn::platform {

namespace {

// A function-local static is built on first use, so code that runs during static initialization
// can reach it.
std::shared_ptr<JavaSide>& slot() {
    static std::shared_ptr<JavaSide> side;
    return side;
}

JavaResult call(const std::string& cls, const std::string& method, const JavaArgs& args, JavaType type) {
    return JavaSide::current().callStatic(cls, method, args, type);
}

}  // namespace

JavaSide& JavaSide::current() {
    if (!slot()) slot() = JavaStandIn::shared();
    return *slot();
}

void JavaSide::install(std::shared_ptr<JavaSide> side) { slot() = std::move(side); }
std::shared_ptr<JavaSide> JavaSide::installed() {
    // Called for its effect: it fills an empty slot before the pointer is copied.
    current();
    return slot();
}

std::string javaString(const std::string& cls, const std::string& method, const JavaArgs& args) {
    return call(cls, method, args, JavaType::String).text;
}

std::optional<std::string> javaStringOrNull(const std::string& cls, const std::string& method, const JavaArgs& args) {
    auto r = call(cls, method, args, JavaType::String);
    // javaString() would give an empty text here; this form keeps null apart from it.
    if (r.isNull) return std::nullopt;
    return std::move(r.text);
}

int32_t javaInt(const std::string& cls, const std::string& method, const JavaArgs& args) {
    return call(cls, method, args, JavaType::Int).number;
}

bool javaBool(const std::string& cls, const std::string& method, const JavaArgs& args) {
    return call(cls, method, args, JavaType::Bool).flag;
}

std::vector<int32_t> javaInts(const std::string& cls, const std::string& method, const JavaArgs& args) {
    return call(cls, method, args, JavaType::IntArray).ints;
}

std::vector<std::string> javaStrings(const std::string& cls, const std::string& method, const JavaArgs& args) {
    return call(cls, method, args, JavaType::StringArray).strings;
}

void javaVoid(const std::string& cls, const std::string& method, const JavaArgs& args) {
    call(cls, method, args, JavaType::Void);
}

}  // namespace orn::platform
