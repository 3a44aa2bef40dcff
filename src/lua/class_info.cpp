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

std::string ClassInfo::name() const { return name_.empty() ? demangledName(type_->name()) : name_; }

void ClassInfo::publish(std::string name) {
    name_ = std::move(name);
    publishedClasses()[std::type_index(*type_)] = this;
}

void ClassInfo::addBase(const ClassInfo& base, Upcast upcast) {
    for (const Base& known : bases_) {
        if (known.info == &base) return;
    }
    bases_.push_back({&base, upcast});
}

void* ClassInfo::cast(void* object, const ClassInfo& target) const {
    if (this == &target) return object;
    for (const Base& base : bases_) {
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
