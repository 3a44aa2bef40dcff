#pragma once
// A behaviour component whose engine notifications go to methods of an attached script
// table ("awake", "start", "onEnable", "onDisable", "onDestroy", "onTriggerEnter", ...);
// invokes, routines started by name and messages call the table's methods of that name.

#include <memory>
#include <string>

#include "core/script_table_owner.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/script_behaviour.h"
#include "engine/scene/transform.h"

namespace orn {

class OrnBehaviour : public ScriptTableOwner<engine::ScriptBehaviour> {
public:
    std::string_view typeName() const override { return "OrnBehaviour"; }

    // Adds a new OrnBehaviour to `obj` and attaches `table` to it.
    static std::shared_ptr<OrnBehaviour> link(engine::SceneObject& obj, const TablePtr& table, bool callawake);

    void attachScript(const TablePtr& table, bool callawake) override;

    // A descendant of this component's transform by slash-separated path, or null.
    engine::Transform* getTransform(const std::string& namePath);
    std::shared_ptr<engine::SceneObject> getObject(const std::string& namePath);
    std::shared_ptr<engine::Component> getComponent(const std::string& namePath, const std::string& typeName);
    template <class T>
    std::shared_ptr<T> getComponent(const std::string& namePath) {
        auto* t = getTransform(namePath);
        return t ? t->sceneObject().getComponent<T>() : nullptr;
    }

    // table:method(argument), or table:method() without one.
    bool callNamedMethod(std::string_view method, const engine::MessageArgument* argument) override;
    std::shared_ptr<engine::RoutineSource> namedMethodRoutine(std::string_view method,
                                                              const engine::MessageArgumentPtr& argument) override;

    void start() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    void onTriggerExit(engine::SceneObject& other) override;
};

}  // namespace orn
