#include "jvm_fixture.h"

#include <string>

namespace orn::test {

std::shared_ptr<platform::JniJavaSide> jniSide(std::string* whyNot) {
    static std::string failure;
    static std::shared_ptr<platform::JniJavaSide> side = []() -> std::shared_ptr<platform::JniJavaSide> {
        std::string classPath = std::string("-Djava.class.path=") + ORN_JAVA_CLASSES;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            failure = "JNI_CreateJavaVM failed";
            return nullptr;
        }
        platform::JniJavaSide::Names names;
        names.playerClass = "com.orn.engine.OrnPlayer";
        names.activityType = "Lcom/orn/game/TestActivity;";
        names.windowType = "Lcom/orn/game/TestActivity$Window;";
        names.layoutParamsType = "Lcom/orn/game/TestActivity$LayoutParams;";
        try {
            return std::make_shared<platform::JniJavaSide>(vm, names);
        } catch (const std::exception& e) {
            failure = e.what();
            return nullptr;
        }
    }();
    if (whyNot) *whyNot = failure;
    return side;
}

}  // namespace orn::test
