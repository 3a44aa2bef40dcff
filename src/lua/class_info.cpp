/*
 * Records what scripts need to know of a host class: its name, its declared bases and how to
 * convert pointers to them. publish() fills the type index that find() reads, and addBase() builds
 * the graph that cast() walks.
 */
#include "lua/class_info.h"

#include <typeindex>
#include <unordered_map>

#include "lua/stack.h"

namespace orn::lua {

namespace {

std::unordered_map<std::type_index, const ClassInfo*>& publishedClasses() {
    static std::unordered_map<std::type_index, const ClassInfo*> classes;
    return classes;
}

}  // namespace

ClassInfo::Registration& ClassInfo::registration() {
    if (!registration_) registration_ = std::make_unique<Registration>();
    return *registration_;
}

std::string ClassInfo::name() const {
    return registration_ && !registration_->name.empty() ? registration_->name : demangledName(type_->name());
}

const std::vector<ClassInfo::Base>& ClassInfo::bases() const noexcept {
    static const std::vector<Base> none;
    return registration_ ? registration_->bases : none;
}

void ClassInfo::publish(std::string name) {
    registration().name = std::move(name);
    publishedClasses()[std::type_index(*type_)] = this;
}

// Declaring a base again keeps the first entry, so repeated registration does not lengthen the
// list.
void ClassInfo::addBase(const ClassInfo& base, Upcast upcast) {
    auto& bases = registration().bases;
    for (const Base& known : bases) {
        if (known.info == &base) return;
    }
    bases.push_back({&base, upcast});
}

// Searches depth first in declaration order, converting the pointer at each step because a base
// subobject may sit at another address. Null means no declared path reaches target.
void* ClassInfo::cast(void* object, const ClassInfo& target) const {
    if (this == &target) return object;
    for (const Base& base : bases()) {
        if (void* cast = base.info->cast(base.upcast(object), target)) return cast;
    }
    return nullptr;
}

const ClassInfo* ClassInfo::find(const std::type_info& type) {
    auto& classes = publishedClasses();
    auto it = classes.find(std::type_index(type));
    return it == classes.end() ? nullptr : it->second;
}

}  // namespace orn::lua
