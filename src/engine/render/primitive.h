#pragma once

#include <memory>

namespace orn::engine {

class Mesh;
class SceneObject;

// The built-in shapes, with the engine's numbers. Sizes: Sphere diameter 1; Capsule and
// Cylinder diameter 1, height 2; Cube 1 on each side; Plane 10 x 10 in x and z, facing +y;
// Quad 1 x 1 in x and y, facing -z. All are centred on the origin.
enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// The shape's mesh, named after it ("Sphere", "Cube", ...), shared by every primitive of that
// type until it is destroyed. Triangles turn clockwise seen from outside. Throws
// std::invalid_argument for a number that is no PrimitiveType.
std::shared_ptr<Mesh> primitiveMesh(PrimitiveType type);

// A new root scene object named after the shape, with a MeshFilter holding primitiveMesh(type)
// and a MeshRenderer. Throws as primitiveMesh does.
std::shared_ptr<SceneObject> createPrimitive(PrimitiveType type);

}  // namespace orn::engine
