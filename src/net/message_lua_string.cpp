/*
 * Refills mCopy from the viewed bytes whenever getBuffer() is called.
 */
#include "net/message_lua_string.h"

namespace orn {

const std::vector<uint8_t>& OrnMessageLuaString::getBuffer() const {
    mCopy.assign(mBytes.begin(), mBytes.end());
    return mCopy;
}

}  // namespace orn
