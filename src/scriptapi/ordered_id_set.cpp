#include "scriptapi/ordered_id_set.h"

namespace orn::scriptapi {

bool OrderedIdSet::add(int32_t id) {
    if (!positions_.try_emplace(id, slots_.size()).second) return false;
    slots_.push_back(id);
    return true;
}

bool OrderedIdSet::remove(int32_t id) {
    if (positions_.erase(id) == 0) return false;
    // Compacting once the left-behind slots outnumber the listed ids keeps removal
    // constant on average and the slots at most twice the list.
    if (slots_.size() > 2 * positions_.size() + 16) compact();
    return true;
}

std::vector<int32_t> OrderedIdSet::ids() const {
    if (slots_.size() == positions_.size()) return slots_;
    std::vector<int32_t> listed;
    listed.reserve(positions_.size());
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (listedAt(slot)) listed.push_back(slots_[slot]);
    return listed;
}

bool OrderedIdSet::listedAt(std::size_t slot) const {
    auto found = positions_.find(slots_[slot]);
    return found != positions_.end() && found->second == slot;
}

void OrderedIdSet::compact() {
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (!listedAt(slot)) continue;
        const int32_t id = slots_[slot];
        positions_[id] = kept;
        slots_[kept++] = id;
    }
    slots_.resize(kept);
}

}  // namespace orn::scriptapi
