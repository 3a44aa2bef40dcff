#pragma once

#include <memory>

namespace orn::engine {

// A new T, made by its default constructor, with the listed data members (pointers to members
// of T or of its bases) copied from `from`: the copy() of a class whose copied state is a list
// of its members.
template <class T, class... Members>
std::shared_ptr<T> copyOfMembers(const T& from, Members... members) {
    auto made = std::make_shared<T>();
    ((made.get()->*members = from.*members), ...);
    return made;
}

}  // namespace orn::engine
