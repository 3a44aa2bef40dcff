#include "scene/orn_trigger_script.h"

#include "core/app.h"
#include "core/script_references.h"

namespace orn::scene {

std::shared_ptr<engine::Object> OrnTriggerScript::copy() const {
    auto made = std::make_shared<OrnTriggerScript>();
    made->script = script;
    return made;
}

void OrnTriggerScript::onTriggerEnter(engine::SceneObject&) {
    if (auto scripts = OrnApp::scripts()) scripts->postMessage(Values{"OrnTriggerScript", script});
}

}  // namespace orn::scene
