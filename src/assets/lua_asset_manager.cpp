// Lua glue of the asset manager, its handles, requests and releaser; no logic here.

#include "assets/lua_asset_manager.h"

#include "assets/asset_manager.h"
#include "assets/asset_releaser.h"
#include "engine/async_operation.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_create_request.h"
#include "engine/bundles/asset_bundle_manifest.h"
#include "engine/bundles/asset_bundle_request.h"
#include "engine/scene/scene_object.h"
#include "lua/class_builder.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn::lua {

// One object, an array of objects, or nil.
template <>
struct Stack<RequestAsset> {
    // isArray alone decides which member is read, so a load that found no objects still goes out
    // in array form and not as nil.
    static void push(lua_State* L, const RequestAsset& asset) {
        if (asset.isArray)
            Stack<std::vector<std::shared_ptr<HostObject>>>::push(L, asset.objects);
        else
            Stack<std::shared_ptr<HostObject>>::push(L, asset.object);
    }
};

// A table from name to object, both ways.
template <class T>
struct Stack<std::map<std::string, std::shared_ptr<T>>> {
    using Map = std::map<std::string, std::shared_ptr<T>>;
    static void push(lua_State* L, const Map& values) {
        // Sized for named entries only; an empty map gives an empty table, not nil.
        lua_createtable(L, 0, static_cast<int>(values.size()));
        for (const auto& [name, value] : values) {
            Stack<std::shared_ptr<T>>::push(L, value);
            // The value just pushed is on top, which puts the table at -2; lua_setfield pops the
            // value, so the table is on top again for the next round.
            lua_setfield(L, -2, name.c_str());
        }
    }
    // Reads the whole table into a new map. The first bad key or value throws, so a caller gets
    // either all the entries or none.
    static Map check(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) throwTypeError(L, idx, name());
        // The loop below pushes a key and a value, which would shift a relative index: -1 would
        // name the key instead of the table.
        idx = absoluteIndex(L, idx);
        Map values;
        // A nil key starts the walk. Each lua_next pops the key and pushes the next pair, and at
        // the end it pushes nothing, so the stack is back at its first height.
        lua_pushnil(L);
        while (lua_next(L, idx) != 0) {
            // Tested before lua_tostring is used on the key: that call turns a number into a
            // string in place, which would confuse the next lua_next. It also means that a plain
            // array, with keys 1, 2 and so on, is refused.
            if (lua_type(L, -2) != LUA_TSTRING) throw ArgumentError(idx, "a key is not a name");
            try {
                values.emplace(lua_tostring(L, -2), Stack<std::shared_ptr<T>>::check(L, -1));
            } catch (const ArgumentError& e) {
                // The inner error speaks of stack slot -1, which means nothing to the script. It
                // is thrown again for the table's own index, with the key named in the text.
                throw ArgumentError(idx, std::string("element [") + lua_tostring(L, -2) + "]: " + e.what());
            }
            // Drops the value only; the key has to stay on top for lua_next to go on from.
            lua_pop(L, 1);
        }
        return values;
    }
    // Looks at the outer type only. A table with wrong contents passes here and fails later in
    // check().
    static bool is(lua_State* L, int idx) { return lua_istable(L, idx); }
    static std::string name() { return "{string=" + typeName<std::shared_ptr<T>>() + "}"; }
};

}  // namespace orn::lua

namespace orn {

namespace {

// A callback from a script: an OrnDelegate, or a plain function wrapped in one.
DelegatePtr delegateFrom(const Value& value) {
    // Nil becomes a null pointer, meaning no callback. An OrnDelegate is handed on as the same
    // object, so the script and the C++ side share it; anything else gets a new delegate around
    // it.
    if (value.isNil()) return nullptr;
    if (auto delegate = value.objectAs<OrnDelegate>()) return delegate;
    return std::make_shared<OrnDelegate>(Values{value});
}

// A script may pass nil for the list; it then counts as an empty one.
std::vector<std::string> namesFrom(const std::optional<std::vector<std::string>>& names) {
    return names.value_or(std::vector<std::string>{});
}

// The interface goes first, under "OrnHost", because OrnAssetsRequest names it as its base.
void registerRequest(lua_State* L) {
    lua::ClassBuilder<IOrnAssetsRequest>(L, "OrnHost", "IOrnAssetsRequest").base<HostObject>();
    lua::ClassBuilder<OrnAssetsRequest>(L, kFrameworkModule, "OrnAssetsRequest")
        .base<IOrnAssetsRequest>()
        // One form per source: an engine load, a worker job, a list of requests, or an object.
        .factory([](const Value& source) -> std::shared_ptr<OrnAssetsRequest> {
            // The first type that matches wins. The two bundle loads are tried ahead of
            // AsyncOperation, so an object that is also an AsyncOperation is still taken as a
            // bundle load and not as a scene load.
            if (auto load = source.objectAs<engine::AssetBundleRequest>())
                return std::make_shared<OrnAssetsRequest>(load);
            if (auto load = source.objectAs<engine::AssetBundleCreateRequest>())
                return std::make_shared<OrnAssetsRequest>(load);
            // SceneLoad marks the operation as a scene load, which picks the constructor meant for
            // it.
            if (auto load = source.objectAs<engine::AsyncOperation>())
                return std::make_shared<OrnAssetsRequest>(OrnAssetsRequest::SceneLoad{load});
            if (auto job = source.objectAs<OrnThreadData>()) return std::make_shared<OrnAssetsRequest>(job);
            // What matched none of the types above is taken as an already loaded engine object.
            return std::make_shared<OrnAssetsRequest>(source.objectAs<engine::Object>());
        })
        .staticMethod("resource",
                      [](const std::shared_ptr<engine::AssetBundleRequest>& load) {
                          // A resource load arrives as the same class as a load from a bundle, so
                          // the factory above cannot tell them apart. This separate entry marks it
                          // with ResourceLoad.
                          return std::make_shared<OrnAssetsRequest>(OrnAssetsRequest::ResourceLoad{load});
                      })
        .staticMethod("composite",
                      [](const std::vector<std::shared_ptr<OrnAssetsRequest>>& requests) {
                          // The iterator pair builds a new vector, converting each pointer to
                          // AssetsRequestPtr on the way; the requests themselves are shared, not
                          // copied.
                          return std::make_shared<OrnAssetsRequest>(
                              std::vector<AssetsRequestPtr>(requests.begin(), requests.end()));
                      })
        .property("isDone", [](OrnAssetsRequest& r) { return r.isDone(); })
        .property("asset", [](OrnAssetsRequest& r) { return r.asset(); })
        .property("progress", [](OrnAssetsRequest& r) { return r.progress(); })
        .method("release", &OrnAssetsRequest::release)
        .method("call", &OrnAssetsRequest::call)
        .property(
            "callAction", [](const OrnAssetsRequest& r) { return static_cast<bool>(r.callAction); },
            [](OrnAssetsRequest& r, const Value& action) {
                // Converted before the old action is dropped, so an exception from the conversion
                // leaves the old one in place. Assigning nil just clears it, and reading the
                // property then gives false: a script sees whether an action is set, not the
                // action itself.
                auto delegate = delegateFrom(action);
                r.callAction = nullptr;
                if (delegate)
                    r.callAction = [delegate](const std::shared_ptr<OrnAssetsRequest>& self) {
                        // The lambda holds the delegate, which keeps it alive as long as the
                        // action. The request comes in as an argument; capturing it would make the
                        // request own itself through callAction and never be freed.
                        delegate->call({Value(self)});
                    };
            })
        .field("mABResRequest", &OrnAssetsRequest::mABResRequest)
        .field("mABRequest", &OrnAssetsRequest::mABRequest)
        .field("mResRequest", &OrnAssetsRequest::mResRequest)
        .field("mLevelRequest", &OrnAssetsRequest::mLevelRequest)
        .property("mAssetRequests", [](const OrnAssetsRequest& r) { return r.mAssetRequests; })
        .property("mObject", [](const OrnAssetsRequest& r) { return r.mObject; })
        .property("mThreadData", [](const OrnAssetsRequest& r) { return r.mThreadData; });
}

// The lambdas here exist for their optional arguments: a type the script leaves out reaches the
// C++ method as "", as does a missing key in the factory.
void registerHandle(lua_State* L) {
    lua::ClassBuilder<OrnAsset>(L, kFrameworkModule, "OrnAsset")
        .base<OrnReferenceObject>()
        .factory([](const std::optional<std::string>& key) { return std::make_shared<OrnAsset>(key.value_or("")); })
        .method("isValid", &OrnAsset::isValid)
        .method("release", &OrnAsset::release)
        .method("getLife", &OrnAsset::getLife)
        .method("loadAsset",
                [](OrnAsset& a, const std::string& name, const std::optional<std::string>& type) {
                    return a.loadAsset(name, type.value_or(""));
                })
        .method("loadAllAssets",
                [](OrnAsset& a, const std::optional<std::string>& type) { return a.loadAllAssets(type.value_or("")); })
        .method("loadAssetAsync",
                [](OrnAsset& a, const std::string& name, const std::optional<std::string>& type) {
                    return a.loadAssetAsync(name, type.value_or(""));
                })
        .method(
            "loadAllAssetsAsync",
            [](OrnAsset& a, const std::optional<std::string>& type) { return a.loadAllAssetsAsync(type.value_or("")); })
        .method("loadAssetWithSubAssets",
                [](OrnAsset& a, const std::string& name, const std::optional<std::string>& type) {
                    return a.loadAssetWithSubAssets(name, type.value_or(""));
                })
        .method("loadAssetWithSubAssetsAsync",
                [](OrnAsset& a, const std::string& name, const std::optional<std::string>& type) {
                    return a.loadAssetWithSubAssetsAsync(name, type.value_or(""));
                })
        .method("unload", &OrnAsset::unload)
        .field("mAssetObject", &OrnAsset::mAssetObject)
        .field("mAssetKey", &OrnAsset::mAssetKey)
        .field("mLifeTime", &OrnAsset::mLifeTime)
        .field("mDependAssets", &OrnAsset::mDependAssets)
        .field("mRequest", &OrnAsset::mRequest)
        .field("mCalls", &OrnAsset::mCalls)
        .field("mCachedObject", &OrnAsset::mCachedObject);

    lua::ClassBuilder<OrnAssetReleaser>(L, kFrameworkModule, "OrnAssetReleaser")
        .base<engine::Behaviour>()
        .staticMethod("autoRelease",
                      [](const AssetPtr& asset, const std::shared_ptr<engine::SceneObject>& node) {
                          return OrnAssetReleaser::autoRelease(asset, node);
                      })
        .field("mAsset", &OrnAssetReleaser::mAsset);
}

void registerManager(lua_State* L) {
    lua::ClassBuilder<OrnAssetManager>(L, kFrameworkModule, "OrnAssetManager")
        .base<OrnModule>()
        .constructor<>()
        .method("init", &OrnAssetManager::init)
        .method("createAsset",
                [](OrnAssetManager& m, const std::string& name, const std::optional<bool>& needCache) {
                    // Caching has to be asked for: a missing needCache counts as false.
                    return m.createAsset(name, needCache.value_or(false));
                })
        .method("createAssets",
                [](OrnAssetManager& m, const std::optional<std::vector<std::string>>& names,
                   const std::optional<bool>& needCache) {
                    return m.createAssets(namesFrom(names), needCache.value_or(false));
                })
        // (name), (name, call) or (name, resName, call).
        .method("createAssetAsync",
                [](OrnAssetManager& m, const std::string& name, const ScriptArgs& rest) -> AssetsRequestPtr {
                    // The number of extra arguments picks the form. ("a") and ("a", f) return the
                    // request. ("a", "b", f) passes "b" as the resource name and returns null, so
                    // its outcome is to be had through f. A single extra argument is taken as the
                    // callback, so a resource name needs a callback after it.
                    const Values& args = rest.values;
                    if (args.empty()) return m.createAssetAsync(name);
                    if (args.size() == 1) return m.createAssetAsync(name, delegateFrom(args[0]));
                    m.createAssetAsync(name, args[0].asString(), delegateFrom(args[1]));
                    return nullptr;
                })
        .method("createAssetsAsync",
                [](OrnAssetManager& m, const std::optional<std::vector<std::string>>& names, const ScriptArgs& rest) {
                    // Without a further argument the overload that takes no callback is used;
                    // otherwise the first extra argument is the callback and later ones are
                    // ignored.
                    if (rest.values.empty()) return m.createAssetsAsync(namesFrom(names));
                    return m.createAssetsAsync(namesFrom(names), delegateFrom(rest.values[0]));
                })
        .method("clearUnusedAssets", &OrnAssetManager::clearUnusedAssets)
        .method("clearAssetsCachedObjects", &OrnAssetManager::clearAssetsCachedObjects)
        .method("dump", &OrnAssetManager::dump)
        .method("getAsset", &OrnAssetManager::find)
        .field("mCachedAssets", &OrnAssetManager::mCachedAssets)
        .field("mBundleManifest", &OrnAssetManager::mBundleManifest)
        .field("ASSETS_ROOT_PATH", &OrnAssetManager::ASSETS_ROOT_PATH)
        .field("ASSETS_STREAMING_PATH", &OrnAssetManager::ASSETS_STREAMING_PATH);
}

}  // namespace

// Runs the registrations in order on one Lua state, requests before the handles and the manager
// whose methods return them.
void registerAssetClasses(lua_State* L) {
    registerRequest(L);
    registerHandle(L);
    registerManager(L);
    registerAssetPackageClasses(L);
}

}  // namespace orn
