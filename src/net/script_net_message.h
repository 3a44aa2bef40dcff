#pragma once
// The message class scripts build server messages with: an OrnMessageBase drawn from a pool
// of its own. Nothing here puts objects back; script code may. Main thread only.

#include <deque>
#include <memory>

#include "net/message_buffer.h"

namespace orn {

class OrnScriptNetMessage : public OrnMessageBase {
public:
    explicit OrnScriptNetMessage(ConstructionKey key) : OrnMessageBase(key) {}

    // The oldest pooled object (or a new one), header written, position 3.
    static std::shared_ptr<OrnScriptNetMessage> create(uint16_t typeID);

    static inline std::deque<std::shared_ptr<OrnScriptNetMessage>> sOrnScriptNetMessagePool;
};

}  // namespace orn
