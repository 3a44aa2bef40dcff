#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace orn::lua {

// What the binding layer knows of one C++ class, process-wide: its script name and its
// registered bases with the pointer adjustment to each (multiple inheritance included).
// Registration mutates it: register classes from the thread that owns the Lua states.
class ClassInfo {
public:
    using Upcast = void* (*)(void*);
    struct Base {
        const ClassInfo* info;
        Upcast upcast;
    };

    constexpr explicit ClassInfo(const std::type_info& type) noexcept : type_(&type) {}
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::type_info& type() const noexcept { return *type_; }
    // The script name once registered, else the C++ name.
    std::string name() const;
    // Names the class and makes it findable by its dynamic type.
    void publish(std::string name);
    // Idempotent: registering the class in several states adds each base once.
    void addBase(const ClassInfo& base, Upcast upcast);
    const std::vector<Base>& bases() const noexcept;

    // object (a pointer to this class) as a pointer to target; null when target is neither this
    // class nor one of its registered bases.
    void* cast(void* object, const ClassInfo& target) const;

    // The published class whose C++ type is `type`, for pushing the most-derived class.
    static const ClassInfo* find(const std::type_info& type);

private:
    // What registration adds, allocated by the first registration: the object itself stays
    // constant-initialised (no static initialisation order to mind), which a std::string or
    // std::vector member would not allow on every standard library.
    struct Registration {
        std::string name;
        std::vector<Base> bases;
    };
    Registration& registration();

    const std::type_info* type_;
    std::unique_ptr<Registration> registration_;
};

template <class T>
inline constinit ClassInfo classInfo{typeid(T)};

template <class Derived, class Base>
void* upcastTo(void* object) {
    return static_cast<Base*>(static_cast<Derived*>(object));
}

}  // namespace orn::lua
