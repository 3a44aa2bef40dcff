/*
 * Binds a script function once and then calls it for a batch of byte strings. The Lua types stay
 * inside Impl, so users of the class need no Lua headers.
 */
#include "script/bytes_function.h"

#include <string_view>

#include "lua/bound_call.h"
#include "script/function.h"

namespace orn {

struct OrnBytesFunction::Impl {
    lua::BoundCall call;
};

OrnBytesFunction::OrnBytesFunction() : mImpl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
OrnBytesFunction::~OrnBytesFunction() = default;

bool OrnBytesFunction::bind(const FunctionPtr& function) {
    // Clearing first means a failed bind leaves the object unbound instead of keeping the old
    // function.
    mImpl->call.reset();
    auto* script = dynamic_cast<OrnFunction*>(function.get());
    if (!script || !script->hasFunction()) return false;
    lua_State* L = script->reference()->state();
    // The push puts the function on the Lua stack, and Ref::pop takes it off again into a
    // reference of its own.
    script->reference()->push(L);
    mImpl->call = lua::BoundCall(lua::Ref::pop(L));
    return isBound();
}

bool OrnBytesFunction::isBound() const { return mImpl->call.valid(); }

void OrnBytesFunction::reset() { mImpl->call.reset(); }

void OrnBytesFunction::callEach(size_t count, const BytesAt& bytesAt, const OnError& onError) const {
    if (count == 0 || !isBound()) return;
    lua::ErrorHandlerScope handler(mImpl->call.state());
    for (size_t i = 0; i < count; ++i) {
        std::span<const uint8_t> bytes = bytesAt(i);
        try {
            // The explicit length lets zero bytes inside a message through.
            mImpl->call.callWith<void>(handler,
                                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } catch (const std::exception& e) {
            onError(e);
        }
    }
}

}  // namespace orn
