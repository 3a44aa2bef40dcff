/*
 * Connects an engine component to a script table through mScriptSlot: engine notifications become
 * calls of table methods, whose names are read from the configuration at each call. Attaching
 * hands the slot a reference to the component, and onDestroy releases it again. Invokes, messages
 * and routines look their method up by the name given, and path lookups below the transform serve
 * host code.
 */
#include "core/behaviour.h"

#include "core/config.h"
#include "core/log.h"
#include "core/value_argument.h"

namespace orn {

// The component has to exist on the object before the table is attached, because attachScript
// takes a shared pointer to it.
std::shared_ptr<OrnBehaviour> OrnBehaviour::link(engine::SceneObject& obj, const TablePtr& table, bool callawake) {
    auto component = obj.addComponent<OrnBehaviour>();
    component->attachScript(table, callawake);
    return component;
}

// Needs a component already owned by a shared pointer, so it cannot run from a constructor;
// shared_from_this would throw there.
void OrnBehaviour::attachScript(const TablePtr& table, bool callawake) {
    mScriptSlot.attach(
        table, callawake, Value(shared_from_this()),
        {OrnConfig_Script::_onDestroy_ref_, OrnConfig_Script::_awake_ref_, OrnConfig::_SCRIPT_BEHAVIOUR_NAME_});
}

// The other path lookups go through here, so a missing node gives null in each and is logged once
// per lookup, in debug mode only.
engine::Transform* OrnBehaviour::getTransform(const std::string& namePath) {
    engine::Transform* found = transform().find(namePath);
    if (!found && OrnConfig::isDebug)
        OrnLog::LogError("在 " + sceneObject().name() + " 中无法找到节点:" + namePath, OrnLog::LogType::None);
    return found;
}

std::shared_ptr<engine::SceneObject> OrnBehaviour::getObject(const std::string& namePath) {
    auto* t = getTransform(namePath);
    return t ? t->sceneObjectPtr() : nullptr;
}

std::shared_ptr<engine::Component> OrnBehaviour::getComponent(const std::string& namePath,
                                                              const std::string& typeName) {
    auto* t = getTransform(namePath);
    return t ? t->sceneObject().getComponent(typeName) : nullptr;
}

namespace {
// Puts the table first, as a Lua method call with a colon does. A null argument adds nothing, so
// the method sees one value instead of two.
Values methodArguments(const Value& self, const engine::MessageArgument* argument) {
    Values args{self};
    if (argument) args.push_back(ValueArgument::of(argument));
    return args;
}
}  // namespace

// True when the method exists and its call yields a result list, even an empty one; false when
// there is no such method or the call gives no list.
bool OrnBehaviour::callNamedMethod(std::string_view method, const engine::MessageArgument* argument) {
    FunctionPtr function = mScriptSlot.getFunction(std::string(method));
    return function && function->call(methodArguments(getData(), argument)).has_value();
}

// Only prepares the routine with its arguments bound; null tells the caller that the table has no
// method of this name.
std::shared_ptr<engine::RoutineSource> OrnBehaviour::namedMethodRoutine(std::string_view method,
                                                                        const engine::MessageArgumentPtr& argument) {
    FunctionPtr function = mScriptSlot.getFunction(std::string(method));
    return function ? function->asRoutine(methodArguments(getData(), argument.get())) : nullptr;
}

void OrnBehaviour::start() { mScriptSlot.callSelf(OrnConfig_Script::_start_ref_); }

// The table goes with the component: this also breaks the cycle between the component
// and its table's back reference.
void OrnBehaviour::onDestroy() {
    // Both names must be the ones attachScript passed to the slot, so changing them in the
    // configuration between the two calls would break the pairing.
    mScriptSlot.release(OrnConfig_Script::_onDestroy_ref_, OrnConfig::_SCRIPT_BEHAVIOUR_NAME_);
}

void OrnBehaviour::onEnable() { mScriptSlot.callSelf(OrnConfig_Script::_onEnable_ref_); }
void OrnBehaviour::onDisable() { mScriptSlot.callSelf(OrnConfig_Script::_onDisable_ref_); }

// The other object goes to the script as a shared pointer, so it must itself be owned by one.
void OrnBehaviour::onTriggerEnter(engine::SceneObject& other) {
    const Value args[] = {Value(other.shared_from_this())};
    mScriptSlot.invoke(OrnConfig_Script::_onTriggerEnter_ref_, args);
}

void OrnBehaviour::onTriggerExit(engine::SceneObject& other) {
    const Value args[] = {Value(other.shared_from_this())};
    mScriptSlot.invoke(OrnConfig_Script::_onTriggerExit_ref_, args);
}

}  // namespace orn
