#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orn::scriptapi {

// Ids in the order first added, without duplicates (an owner's dependents, the removal
// queue). Adding, the membership test and removal take constant time, so an owner that
// already holds a hundred thousand ids registers the next one as fast as a fresh owner does.
class OrderedIdSet {
public:
    // False when id is listed already (its place stays).
    bool add(int32_t id);
    // False when id is not listed.
    bool remove(int32_t id);
    bool contains(int32_t id) const { return positions_.contains(id); }
    std::size_t size() const { return positions_.size(); }
    bool empty() const { return positions_.empty(); }
    // The listed ids in order.
    std::vector<int32_t> ids() const;

private:
    bool listedAt(std::size_t slot) const;
    // Drops the slots that removals left behind.
    void compact();

    // A removed id leaves its slot until compact(); a slot counts while positions_ points at it.
    std::vector<int32_t> slots_;
    std::unordered_map<int32_t, std::size_t> positions_;
};

}  // namespace orn::scriptapi
