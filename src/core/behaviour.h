#pragma once
// A behaviour component whose engine notifications go to methods of an attached script
// table ("awake", "start", "onEnable", "onDisable", "onDestroy", "onTriggerEnter", ...).

#include <memory>
#include <string>

#include "core/module.h"
#include "engine/behaviour.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace orn {

class OrnBehaviour : public engine::Behaviour, public IOrnModule {
public:
    std::string_view typeName() const override { return "OrnBehaviour"; }

    // Adds a new OrnBehaviour to `obj` and attaches `table` to it.
    static std::shared_ptr<OrnBehaviour> link(engine::SceneObject& obj, const TablePtr& table, bool callawake);

    bool hasScript() const final { return mScript.hasScript(); }
    void attachScript(const TablePtr& table, bool callawake) override;
    CallResult callMethod(const std::string& methodName, const Values& parm) final {
        return mScript.callMethod(methodName, parm);
    }
    CallResult callMethod(const FunctionPtr& functiton, const Values& parm) final {
        return mScript.callMethod(functiton, parm);
    }
    FunctionPtr getFunction(const std::string& methodName) final { return mScript.getFunction(methodName); }
    TablePtr getTable() const override { return mScript.getTable(); }
    Value getData() const override { return mScript.getData(); }

    // A descendant of this component's transform by slash-separated path, or null.
    engine::Transform* getTransform(const std::string& namePath);
    std::shared_ptr<engine::SceneObject> getObject(const std::string& namePath);
    std::shared_ptr<engine::Component> getComponent(const std::string& namePath, const std::string& typeName);
    template <class T>
    std::shared_ptr<T> getComponent(const std::string& namePath) {
        auto* t = getTransform(namePath);
        return t ? t->sceneObject().getComponent<T>() : nullptr;
    }

    void start() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    void onTriggerExit(engine::SceneObject& other) override;

protected:
    ScriptTableSlot mScript;
};

}  // namespace orn
