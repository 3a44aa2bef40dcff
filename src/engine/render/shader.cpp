/*
 * Keeps a list of weak references to the shaders made by create() and answers look-ups from it.
 * find() searches that list by name, tag() uses find() to step along fallback names, and
 * renderQueue() turns the shader's own "Queue" tag into a number. Fallbacks are held as names, so
 * a look-up sees whichever shader is live under that name at the time.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>
#include <vector>

namespace orn::engine {

namespace {

std::vector<std::weak_ptr<Shader>>& known() {
    static std::vector<std::weak_ptr<Shader>> shaders;
    return shaders;
}

// Fallback chains are authored data: a loop among them must not hang a tag look-up.
constexpr int kMaxFallbackDepth = 16;

}  // namespace

std::shared_ptr<Shader> Shader::create(std::string name, std::vector<std::string> passes) {
    auto shader = std::make_shared<Shader>(ConstructionKey{}, std::move(name), std::move(passes));
    adopt(shader);
    // Entries whose shader has expired or no longer exists are dropped here, so the list does not
    // grow with dead shaders.
    std::erase_if(known(), [](const auto& s) { return !exists(s.lock()); });
    known().push_back(shader);
    return shader;
}

std::shared_ptr<Shader> Shader::find(std::string_view name) {
    // Newest entries are at the back, so walking backwards lets a later shader hide an earlier one
    // of the same name.
    for (auto it = known().rbegin(); it != known().rend(); ++it) {
        auto shader = it->lock();
        if (exists(shader) && shader->name() == name) return shader;
    }
    return nullptr;
}

void Shader::setTag(const std::string& tag, const std::string& value) {
    if (value.empty()) {
        tags_.erase(tag);
    } else {
        tags_[tag] = value;
    }
}

std::optional<std::string> Shader::tag(const std::string& tag, bool searchFallbacks) const {
    const Shader* shader = this;
    // Owns the fallback being read, since shader is only a raw pointer and the list holds weak
    // references.
    std::shared_ptr<Shader> held;
    for (int depth = 0; shader && depth <= kMaxFallbackDepth; ++depth) {
        if (auto it = shader->tags_.find(tag); it != shader->tags_.end()) return it->second;
        if (!searchFallbacks || shader->fallback_.empty()) break;
        held = find(shader->fallback_);
        shader = held.get();
    }
    return std::nullopt;
}

int Shader::renderQueue() const {
    static constexpr std::pair<std::string_view, int> kQueues[] = {{"Background", 1000},
                                                                   {"Geometry", kGeometryQueue},
                                                                   {"AlphaTest", 2450},
                                                                   {"Transparent", 3000},
                                                                   {"Overlay", 4000}};
    const auto queue = tag("Queue", false);
    if (!queue) return kGeometryQueue;
    const std::string_view text = *queue;
    const auto sign = text.find_first_of("+-");
    // Without a sign, substr takes the whole text.
    const std::string_view named = text.substr(0, sign);
    const auto base = std::ranges::find(kQueues, named, &std::pair<std::string_view, int>::first);
    if (base == std::end(kQueues)) return kGeometryQueue;
    if (sign == std::string_view::npos) return base->second;
    int offset = 0;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data() + sign + 1, last, offset);
    // The digits must run to the end: "Transparent+100" gives 3100, while "Transparent+5x" and
    // "Transparent+" give the geometry queue.
    if (error != std::errc() || end != last) return kGeometryQueue;
    return base->second + (text[sign] == '-' ? -offset : offset);
}

}  // namespace orn::engine
