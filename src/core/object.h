#pragma once
// The process-wide registry of named objects and its per-frame drive. Every long-lived
// service of the host is an OrnObject registered under a unique name; objects find each
// other by name, never by holding each other from construction. Main thread only.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/value.h"

namespace orn {

// Bit flags; an object's type is the OR of its flags.
enum OrnObjectType : int32_t {
    _ObjectType_Object = 1,
    _ObjectType_Module = 2,
    _ObjectType_UIBase = 4,
    _ObjectType_SystemBase = 8,
};

class IOrnObject : public HostObject {
public:
    virtual const std::string& getName() const = 0;
    virtual int32_t getType() const = 0;
    virtual void onUpdate(float dtTime, float unscaleDtTime) = 0;
    virtual void onLateUpdate(float dtTime, float unscaleDtTime) = 0;
    // The object's consent to being registered under `name`.
    virtual bool onRegister(const std::string& name) = 0;
    virtual void onUnregister() = 0;
    virtual void onMessage(const Values& parms) = 0;
    virtual void onReset() = 0;
    virtual void deleteObject() = 0;
    // Not virtual: the frame passes ask it of every object before each call.
    bool isRemoved() const { return mIsRemoved; }

protected:
    bool mIsRemoved = true;
};

using OrnObjectPtr = std::shared_ptr<IOrnObject>;

class OrnObject : public IOrnObject, public std::enable_shared_from_this<OrnObject> {
public:
    OrnObject() = default;
    OrnObject(const OrnObject&) = delete;
    OrnObject& operator=(const OrnObject&) = delete;

    const std::string& getName() const final { return mName; }
    int32_t getType() const final { return mType; }

    void onUpdate(float dtTime, float unscaleDtTime) override {}
    void onLateUpdate(float dtTime, float unscaleDtTime) override {}
    bool onRegister(const std::string& name) override;
    void onUnregister() override;
    void onMessage(const Values& parms) override {}
    // Final step of the object's life: onDeleted(), then unregister().
    void deleteObject() override;
    virtual void onDeleted() {}
    void onReset() override {}

    // Marks the object removed without touching the registry.
    void markRemove() { mIsRemoved = true; }
    bool isRegister() const { return !mIsRemoved; }
    // Scripts call it "register" (a reserved word in C++).
    bool register_(const std::string& name);
    void unregister();

    // --- the registry ---
    static OrnObjectPtr sGetObject(const std::string& name);
    // Get-or-create: the registered T of that name, or a new T registered under it. A
    // registered object of another class is an error.
    template <class T>
    static std::shared_ptr<T> sGetObject(const std::string& name);
    static bool sRegister(const std::string& name, const OrnObjectPtr& obj);
    static void sUnregister(const std::string& name);
    static void sUnregister(const OrnObjectPtr& obj);
    static void sSendMessage(const std::string& objName, const Values& parms);
    static void sSendMessage(const OrnObjectPtr& obj, const Values& parms);
    static void sReset();
    static void sClear();
    static void sUpdate(float deltaTime, float unscaleDtTime);
    static void sLateUpdate(float deltaTime, float unscaleDtTime);

    // Exactly the registered objects, by name.
    static inline std::unordered_map<std::string, OrnObjectPtr> sObjectPool;
    // Registered objects in registration order, plus unregistered ones until the next sweep.
    static inline std::vector<OrnObjectPtr> sObjectList;
    static inline bool sHasRemoved = false;

protected:
    // The frame passes hold objects by plain pointer: nothing leaves sObjectList during a
    // walk except through sClear, which parks the list here until the outermost pass ends
    // (only the outermost pass sweeps).
    static inline int sPassDepth = 0;
    static inline std::vector<OrnObjectPtr> sRetired;
    template <class Hook>
    static void pass(Hook hook);

    std::string mName;
    int32_t mType = _ObjectType_Object;
};

template <class T>
std::shared_ptr<T> OrnObject::sGetObject(const std::string& name) {
    if (auto found = sGetObject(name)) {
        auto typed = std::dynamic_pointer_cast<T>(found);
        if (!typed) throw std::bad_cast();
        return typed;
    }
    if constexpr (std::is_base_of_v<IOrnObject, T>) {
        auto created = std::make_shared<T>();
        sRegister(name, created);  // a refusal is logged; the caller still gets the object
        return created;
    } else {
        return nullptr;
    }
}

}  // namespace orn
