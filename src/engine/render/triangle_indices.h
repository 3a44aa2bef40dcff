#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orn::engine {

// Why indices cannot be triangles over vertexCount vertices (not whole triples, or an
// index outside them); empty when they can.
std::string triangleIndicesFault(const std::vector<int32_t>& indices, std::size_t vertexCount);

}  // namespace orn::engine
