#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace orn::engine {

// A shader program, known by name: its passes (by name, in draw order), its tags
// ("RenderType" = "Opaque") and the name of the shader to fall back to. The headless engine
// compiles nothing.
class Shader : public Object {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    Shader(ConstructionKey, std::string name, std::vector<std::string> passes)
        : Object(std::move(name)), passes_(std::move(passes)) {}

    // Already in the object table, and found by find() from now on.
    static std::shared_ptr<Shader> create(std::string name, std::vector<std::string> passes = {});
    // The newest live shader of that name, or nullptr.
    static std::shared_ptr<Shader> find(std::string_view name);

    const std::vector<std::string>& passes() const { return passes_; }

    // An empty value removes the tag.
    void setTag(const std::string& tag, const std::string& value);
    // This shader's tag, else (with searchFallbacks) the nearest live fallback's.
    std::optional<std::string> tag(const std::string& tag, bool searchFallbacks) const;

    // Where materials of this shader draw unless they set their own queue: the "Queue" tag
    // ("Background", "Geometry", "AlphaTest", "Transparent" or "Overlay", optionally "+n" or
    // "-n"), else the geometry queue. An unreadable tag counts as absent.
    int renderQueue() const;
    static constexpr int kGeometryQueue = 2000;

    const std::string& fallback() const { return fallback_; }
    void setFallback(std::string name) { fallback_ = std::move(name); }

private:
    std::vector<std::string> passes_;
    std::map<std::string, std::string> tags_;
    std::string fallback_;
};

}  // namespace orn::engine
