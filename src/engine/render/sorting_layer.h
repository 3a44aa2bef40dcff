#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orn::engine {

// The project's sorting layers, in drawing order: "Default" (id 0) first, then those the
// engine or a script adds. Ids are not reused. Engine::reset leaves only "Default".
class SortingLayer {
public:
    struct Entry {
        int id;
        std::string name;
    };

    static constexpr int kDefaultId = 0;

    // The id of the layer of that name, added at the end when new; an empty name is refused
    // (std::invalid_argument).
    static int add(std::string_view name);
    static std::optional<int> idOf(std::string_view name);
    static std::optional<std::string> nameOf(int id);
    static const std::vector<Entry>& layers();

private:
    friend class Engine;
    static void reset();
};

}  // namespace orn::engine
