// Lua glue of compute buffers: made by scripts, handed to materials whole.

#include "engine/lua_engine.h"
#include "engine/render/compute_buffer.h"
#include "lua/class_builder.h"

namespace orn::engine::glue {

void registerComputeBuffer(lua_State* L) {
    lua::ClassBuilder<ComputeBuffer>(L, "Engine", "ComputeBuffer")
        .base<HostObject>()
        .constructor<int, int>()
        .property("count", &ComputeBuffer::count)
        .property("stride", &ComputeBuffer::stride)
        .method("IsValid", &ComputeBuffer::isValid)
        .method("Release", &ComputeBuffer::release);
}

}  // namespace orn::engine::glue
