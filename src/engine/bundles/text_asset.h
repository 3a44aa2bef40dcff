#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace orn::engine {

// Bytes under a name: script sources, tables, configuration. Text or binary alike.
class TextAsset : public Object {
public:
    // Already in the object table.
    static std::shared_ptr<TextAsset> create(std::string name, std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The bytes as they are (no decoding).
    std::string text() const { return {bytes_.begin(), bytes_.end()}; }

private:
    TextAsset(std::string name, std::vector<uint8_t> bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}

    std::vector<uint8_t> bytes_;
};

}  // namespace orn::engine
