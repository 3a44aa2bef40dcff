/*
 * Keeps the tracked planes and their listeners in one shared state and answers screen-point hit
 * tests against it. Adding, updating or removing a plane first changes the list and then tells the
 * listeners, so a listener that reads planes() sees the new state. Hit tests only read the list
 * and need a main camera.
 */
#include "engine/ar/ar_plane_tracking.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/render/camera.h"

namespace orn::engine {

namespace {

struct Tracking {
    std::vector<ArPlaneAnchor> planes;
    std::map<int, ArPlaneTracking::Listener> listeners;  // by id: told in the order they subscribed
    int nextId = 1;
};

Tracking& tracking() {
    static Tracking state;
    return state;
}

std::vector<ArPlaneAnchor>::iterator findPlane(const std::string& identifier) {
    auto& planes = tracking().planes;
    return std::ranges::find_if(planes, [&](const auto& p) { return p.identifier == identifier; });
}

// Tells every listener subscribed now that is still subscribed when its turn comes.
template <class Pick>
void tell(const ArPlaneAnchor& plane, Pick pick) {
    // The ids are gathered first because a listener may subscribe or unsubscribe while it is told,
    // which would upset a loop over the map itself. One that subscribes meanwhile is not told of
    // this change.
    std::vector<int> ids;
    for (const auto& [id, listener] : tracking().listeners) ids.push_back(id);
    for (int id : ids) {
        auto found = tracking().listeners.find(id);
        if (found == tracking().listeners.end()) continue;
        auto call = pick(found->second);  // a copy: the listener may go while it runs
        if (call) call(plane);
    }
}

}  // namespace

int ArPlaneTracking::subscribe(Listener listener) {
    const int id = tracking().nextId++;
    tracking().listeners.emplace(id, std::move(listener));
    return id;
}

void ArPlaneTracking::unsubscribe(int id) { tracking().listeners.erase(id); }

bool ArPlaneTracking::addPlane(const ArPlaneAnchor& plane) {
    if (findPlane(plane.identifier) != tracking().planes.end()) {
        Log::error(fmt::format("ArPlaneTracking: plane '{}' is already tracked", plane.identifier));
        return false;
    }
    tracking().planes.push_back(plane);
    tell(plane, [](const Listener& l) { return l.added; });
    return true;
}

bool ArPlaneTracking::updatePlane(const ArPlaneAnchor& plane) {
    auto found = findPlane(plane.identifier);
    if (found == tracking().planes.end()) {
        Log::error(fmt::format("ArPlaneTracking: no plane '{}' to update", plane.identifier));
        return false;
    }
    *found = plane;
    tell(plane, [](const Listener& l) { return l.updated; });
    return true;
}

bool ArPlaneTracking::removePlane(const std::string& identifier) {
    auto found = findPlane(identifier);
    if (found == tracking().planes.end()) {
        Log::error(fmt::format("ArPlaneTracking: no plane '{}' to remove", identifier));
        return false;
    }
    // Copied before the erase, which destroys the element the listeners are to be told about.
    const ArPlaneAnchor gone = *found;
    tracking().planes.erase(found);
    tell(gone, [](const Listener& l) { return l.removed; });
    return true;
}

const std::vector<ArPlaneAnchor>& ArPlaneTracking::planes() { return tracking().planes; }

std::vector<ArHitResult> ArPlaneTracking::hitTest(const glm::vec2& screenPoint) {
    std::vector<ArHitResult> hits;
    const Camera* camera = Camera::main();
    if (!camera) return hits;
    const Ray ray = camera->screenPointToRay(glm::vec3(screenPoint, 0.0f));
    for (const auto& plane : tracking().planes) {
        const glm::vec3 normal = plane.rotation * glm::vec3(0, 1, 0);
        const float facing = glm::dot(normal, ray.direction);
        if (std::abs(facing) < 1e-6f) continue;  // the ray runs along the plane
        // For a ray from (0, 2, 0) pointing straight down at a level plane centred on the origin,
        // facing is -1 and the distance is -2 / -1 = 2.
        const float distance = glm::dot(plane.center - ray.origin, normal) / facing;
        // Drops planes behind the ray's origin; written as a negation so that a NaN distance is
        // dropped too.
        if (!(distance >= 0)) continue;
        const glm::vec3 point = ray.getPoint(distance);
        // Undoing the rotation lines the rectangle up with local x and z, so the extent check is a
        // plain comparison.
        const glm::vec3 local = glm::inverse(plane.rotation) * (point - plane.center);
        // The extent is a full size: with 1 by 1, local x and z may run from -0.5 to 0.5, edges
        // included.
        if (std::abs(local.x) > plane.extent.x / 2 || std::abs(local.z) > plane.extent.y / 2) continue;
        hits.push_back({point, plane.rotation, plane.identifier, distance});
    }
    // Stable, so planes at equal distance stay in the order they were added.
    std::ranges::stable_sort(hits, {}, &ArHitResult::distance);
    return hits;
}

// Drops the listeners as well, so whoever wants news afterwards must subscribe again.
void ArPlaneTracking::reset() { tracking() = Tracking{}; }

}  // namespace orn::engine
