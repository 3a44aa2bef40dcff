/*
 * Takes the pool's front message, or makes a new one when the pool is empty or that entry is null,
 * and runs init() on either.
 */
#include "net/script_net_message.h"

namespace orn {

std::shared_ptr<OrnScriptNetMessage> OrnScriptNetMessage::create(uint16_t typeID) {
    std::shared_ptr<OrnScriptNetMessage> message;
    if (!sOrnScriptNetMessagePool.empty()) {
        message = std::move(sOrnScriptNetMessagePool.front());
        sOrnScriptNetMessagePool.pop_front();
    }
    if (!message) message = std::make_shared<OrnScriptNetMessage>(ConstructionKey{});
    message->init(typeID);
    return message;
}

}  // namespace orn
