#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace orn::engine {

// Objects of one kind in creation order, walked by the frame passes. Destroyed objects
// stay in place until compact(), so a walk never sees its list shift under it.
template <class T>
class ObjectList {
public:
    void add(std::shared_ptr<T> object) { items_.push_back(std::move(object)); }

    // Calls visit(T&) on each object not destroyed, in creation order. Objects added
    // during the walk wait for the next one; objects destroyed during it are skipped.
    template <class Visit>
    void forEachLive(Visit&& visit) const {
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<T> item = items_[i];  // the list may grow while visit runs
            if (!item->destroyed()) visit(*item);
        }
    }

    // Only between walks.
    void compact() {
        std::erase_if(items_, [](const std::shared_ptr<T>& item) { return item->destroyed(); });
    }

    void clear() { items_.clear(); }

private:
    std::vector<std::shared_ptr<T>> items_;
};

}  // namespace orn::engine
