/*
 * Posts a message holding the component's type name and its `script` value to the script manager
 * on each trigger entry; the object that entered is not passed along.
 */
#include "scene/orn_trigger_script.h"

#include "core/app.h"
#include "core/script_references.h"

namespace orn::scene {

std::shared_ptr<engine::Object> OrnTriggerScript::copy() const { return engine::SceneFields::copyOf(*this); }

void OrnTriggerScript::onTriggerEnter(engine::SceneObject&) {
    if (auto scripts = OrnApp::scripts()) scripts->postMessage(Values{"OrnTriggerScript", script});
}

}  // namespace orn::scene
