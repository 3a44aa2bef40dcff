#include "core/object.h"

#include <algorithm>
#include <exception>

#include "core/config.h"
#include "core/log.h"

namespace orn {

using LogType = OrnLog::LogType;

namespace {
// Runs one object's hook; an exception is logged and the walk goes on.
template <class Hook>
void guarded(IOrnObject* obj, Hook hook) {
    try {
        hook(*obj);
    } catch (const std::exception& e) {
        OrnLog::LogError(std::string(e.what()), LogType::Object);
    } catch (...) {
        OrnLog::LogError(obj->getName() + ": unknown exception", LogType::Object);
    }
}

}  // namespace

bool OrnObject::onRegister(const std::string& name) {
    mIsRemoved = false;
    mName = name;
    return true;
}

void OrnObject::onUnregister() { mIsRemoved = true; }

void OrnObject::deleteObject() {
    onDeleted();
    unregister();
}

bool OrnObject::register_(const std::string& name) {
    if (!sRegister(name, shared_from_this())) return false;
    mName = name;
    return true;
}

void OrnObject::unregister() {
    if (!mIsRemoved) sUnregister(mName);
}

OrnObjectPtr OrnObject::sGetObject(const std::string& name) {
    auto it = sObjectPool.find(name);
    return it == sObjectPool.end() ? nullptr : it->second;
}

bool OrnObject::sRegister(const std::string& name, const OrnObjectPtr& obj) {
    if (!obj) return false;
    if (sObjectPool.contains(name)) {
        OrnLog::LogError(name + "名字重复,已经存在同名Module!", LogType::Object);
        return false;
    }
    if (!obj->onRegister(name)) {
        OrnLog::LogError(name + "已经注册,不能重复注册!", LogType::Object);
        return false;
    }
    sObjectPool.emplace(name, obj);
    sObjectList.push_back(obj);
    if (OrnConfig::isDebug) OrnLog::Log("!!!!!!!!! Module : " + name + "注册成功!!", LogType::Object);
    return true;
}

void OrnObject::sUnregister(const std::string& name) {
    auto it = sObjectPool.find(name);
    if (it == sObjectPool.end()) return;
    OrnObjectPtr obj = it->second;  // keeps it alive through its own tear-down
    // Removed and its name freed even when its tear-down raises; the error still reaches the caller.
    auto finish = [&] {
        if (auto* own = dynamic_cast<OrnObject*>(obj.get())) own->markRemove();
        // Looked up again: onUnregister may have touched the pool.
        if (auto at = sObjectPool.find(name); at != sObjectPool.end() && at->second == obj) sObjectPool.erase(at);
        sHasRemoved = true;
    };
    try {
        obj->onUnregister();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (OrnConfig::isDebug) OrnLog::Log("xxxxx 反注册 Module : " + name, LogType::Object);
}

void OrnObject::sUnregister(const OrnObjectPtr& obj) {
    if (obj) sUnregister(obj->getName());
}

void OrnObject::sSendMessage(const std::string& objName, const Values& parms) {
    sSendMessage(sGetObject(objName), parms);
}

void OrnObject::sSendMessage(const OrnObjectPtr& obj, const Values& parms) {
    if (obj && !obj->isRemoved()) obj->onMessage(parms);
}

void OrnObject::sReset() {
    for (size_t i = 0; i < sObjectList.size(); ++i) {
        OrnObjectPtr obj = sObjectList[i];
        obj->onReset();
    }
}

void OrnObject::sClear() {
    if (OrnConfig::isDebug) OrnLog::Log("释放了 " + std::to_string(sObjectPool.size()) + " 个Module", LogType::Object);
    for (size_t i = 0; i < sObjectList.size(); ++i) {
        OrnObjectPtr obj = sObjectList[i];
        if (OrnConfig::isDebug) OrnLog::Log("释放 " + obj->getName(), LogType::Object);
        // One module's failing tear-down must not keep the others from theirs.
        guarded(obj.get(), [](IOrnObject& o) { o.deleteObject(); });
    }
    sObjectPool.clear();
    if (sPassDepth > 0) sRetired.insert(sRetired.end(), sObjectList.begin(), sObjectList.end());
    sObjectList.clear();
    sHasRemoved = false;
}

// Walks by index, re-reading the count, so objects registered during the pass get their
// call in the same pass; removed objects are skipped.
template <class Hook>
void OrnObject::pass(Hook hook) {
    ++sPassDepth;
    for (size_t i = 0; i < sObjectList.size(); ++i) {
        IOrnObject* obj = sObjectList[i].get();
        if (!obj->isRemoved()) guarded(obj, hook);
    }
    if (--sPassDepth == 0) sRetired.clear();
}

void OrnObject::sUpdate(float deltaTime, float unscaleDtTime) {
    pass([&](IOrnObject& o) { o.onUpdate(deltaTime, unscaleDtTime); });
    // Only the outermost pass sweeps; an inner one would shift the list under the outer walk.
    if (sHasRemoved && sPassDepth == 0) {
        std::erase_if(sObjectList, [](const OrnObjectPtr& o) { return o->isRemoved(); });
        sHasRemoved = false;
    }
}

void OrnObject::sLateUpdate(float deltaTime, float unscaleDtTime) {
    pass([&](IOrnObject& o) { o.onLateUpdate(deltaTime, unscaleDtTime); });
}

}  // namespace orn
