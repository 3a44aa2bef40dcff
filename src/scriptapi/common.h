#pragma once
// Conversions and type queries that work on object ids directly.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/object.h"

namespace orn::engine {
class SceneObject;
class Transform;
}  // namespace orn::engine

namespace orn::scriptapi {

class Common {
public:
    enum class ObjectType : int32_t { NotDefined = 0, Object = 1, SceneObject = 2, Transform = 3 };

    // The code of the object's exact class; NotDefined (logged) for every other class.
    static ObjectType GetObjectType(int32_t objID);
    // Whether the object is of the class of t or derived from it; false (logged) for a code
    // without a class.
    static bool IsType(int32_t objID, ObjectType t);
    static bool EqualsType(int32_t objID, ObjectType t);

    // The id of obj's root component (added when missing); 0 when obj does not exist.
    static int32_t AppendRootBySceneObject(const std::shared_ptr<engine::SceneObject>& obj);
    static int32_t AppendRoot(int32_t objID);
    // obj registered as a dependent of rootID; 0 when obj does not exist.
    static int32_t ObjectToID(int32_t rootID, const std::shared_ptr<engine::Object>& obj);
    static std::shared_ptr<engine::Object> IDToObject(int32_t objID);
    // The object's transform, or its descendant at path; a non-empty path on an object
    // without a transform throws.
    static engine::Transform* FindChild(int32_t objID, const std::string& path);
    static std::shared_ptr<engine::SceneObject> GetSceneObject(int32_t objID);
};

}  // namespace orn::scriptapi
