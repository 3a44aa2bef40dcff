/*
 * Defines the platform statics; adjacent string literals join at compile time, so the package must
 * be a literal.
 */
#include "core/platform.h"

#include "engine/application.h"

#ifndef ORN_JAVA_PACKAGE
#define ORN_JAVA_PACKAGE "com.orn.game"
#endif

namespace orn {

std::string OrnPlatform::JaveClassName = ORN_JAVA_PACKAGE ".OrnAndroidSDK";
std::string OrnPlatform::JaveUtilityClassName = ORN_JAVA_PACKAGE ".OrnAndroidUtility";
bool OrnPlatform::isEditorMode = engine::Application::settings().isEditor;

}  // namespace orn
