/*
 * Holds the sorting layers in one table whose vector order is the drawing order. Look-ups scan it
 * from the front, and add() returns the existing id for a known name.
 */
#include "engine/render/sorting_layer.h"

#include <stdexcept>

namespace orn::engine {

namespace {

struct LayerTable {
    std::vector<SortingLayer::Entry> layers{{SortingLayer::kDefaultId, "Default"}};
    int nextId = 1;
};

LayerTable& layerTable() {
    static LayerTable t;
    return t;
}

}  // namespace

int SortingLayer::add(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("a sorting layer needs a name");
    if (auto id = idOf(name)) return *id;
    LayerTable& t = layerTable();
    t.layers.push_back({t.nextId, std::string(name)});
    // The first added layer gets 1, since 0 belongs to "Default".
    return t.nextId++;
}

std::optional<int> SortingLayer::idOf(std::string_view name) {
    for (const Entry& e : layerTable().layers)
        if (e.name == name) return e.id;
    return std::nullopt;
}

std::optional<std::string> SortingLayer::nameOf(int id) {
    for (const Entry& e : layerTable().layers)
        if (e.id == id) return e.name;
    return std::nullopt;
}

// A later add() may move the entries, so don't keep references to them.
const std::vector<SortingLayer::Entry>& SortingLayer::layers() { return layerTable().layers; }

// Also sets nextId back to 1.
void SortingLayer::reset() { layerTable() = LayerTable{}; }

}  // namespace orn::engine
