#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace orn::engine {
class AudioClip;
class AudioSource;
class Camera;
class SceneObject;
class Transform;
}  // namespace orn::engine

namespace orn::ui {

class UIWidget;
class UIPanel;
class UIAtlas;
class UISprite;

// The toolkit's static tool functions and the class-wide additions scripts rely on: fixed UI
// texts by number, the safe screen size, the effect scale ratio, depth bookkeeping, children,
// hierarchy and atlas listings. Main thread only.
class UITools {
public:
    static inline std::map<int32_t, std::string> uiFixString;
    // What the game last copied (the headless host has no system clipboard) and its sound level.
    static inline std::string clipboard;
    static inline float soundVolume = 1;
    // Elements 2, 3: the safe width and height; 4, 5: the full width and height. Element 3 above 0
    // marks it filled.
    static inline std::array<int32_t, 6> screenPhoneSize{};
    static inline std::optional<glm::vec2> realScreenSize;  // the screen's size at first use
    // Asks the device for its cutout rectangle (six integers, as screenPhoneSize); set by the host.
    static inline std::function<std::vector<int32_t>()> cutoutRect;

    static glm::vec2 screenSize();
    // The usable screen: the device's cutout rectangle scaled to the screen, asked once.
    static glm::vec2 screenSizeSafe();
    // Multiplies the x of the left and right sides and the y of the top and bottom ones by the
    // safe share of the screen (left, top, right, bottom order).
    static void narrowToSafeArea(std::array<glm::vec3, 4>& sides);
    // Screen width / height r: r / 2 above 2, else r × 640 / 1136.
    static float GetEffectScreenScaleRatio();
    // Length in 16-bit units (characters outside the basic plane count 2).
    static int32_t GetStringLength(const std::optional<std::string>& text);

    // The camera's view sides (left, top, right, bottom) at the given depth, in relativeTo's space.
    static std::array<glm::vec3, 4> GetSides(const engine::Camera& camera, float depth = 0,
                                             const engine::Transform* relativeTo = nullptr, bool isSizeSafe = false);
    // Bottom-left, top-left, top-right, bottom-right of the camera's view at the depth.
    static std::array<glm::vec3, 4> GetWorldCorners(const engine::Camera& camera, float depth = 0,
                                                    const engine::Transform* relativeTo = nullptr);

    // One above the deepest widget below the object (0 when there is none).
    static int CalculateNextDepth(const engine::SceneObject& object);
    // Renumbers the widgets of every panel 0, 1, 2... in draw order, keeping that order.
    static void NormalizeDepths();
    static void NormalizeWidgetDepths(std::vector<UIWidget*> widgets);
    static void NormalizePanelDepths();
    // A new child of parent on its layer (a copy of prefab when given), at the origin.
    static std::shared_ptr<engine::SceneObject> AddChild(engine::SceneObject& parent,
                                                         const engine::SceneObject* prefab = nullptr);
    static void SetActive(engine::SceneObject& object, bool state);
    // Activating with compatibilityMode also activates everything below the object.
    static void SetActive(engine::SceneObject& object, bool state, bool compatibilityMode);
    static void SetActiveChildren(engine::SceneObject& object, bool state);
    static void SetActiveSelf(engine::SceneObject& object, bool state);
    // The layer of the object (and everything below it); SetChildLayer only below it.
    static void SetLayer(engine::SceneObject& object, int layer);
    static void SetChildLayer(engine::Transform& transform, int layer);
    // The nearest object above (or the object itself) carrying a UIRoot, else the top of its tree.
    static std::shared_ptr<engine::SceneObject> GetRoot(engine::SceneObject& object);
    // "Top/Middle/Object".
    static std::string GetHierarchy(const engine::SceneObject& object);
    // Adds to the depth of the panel on the object, or of each widget on and below it: 1 when a
    // panel moved, 2 when widgets did, 0 when there was nothing to move.
    static int AdjustDepth(engine::SceneObject& object, int adjustment);
    // To the front (or the back) of its panel, depths renumbered after.
    static void BringForward(engine::SceneObject& object);
    static void PushBack(engine::SceneObject& object);
    // The raycast depth of the object's widget, else the lowest of the widgets below it (0 without).
    static int CalculateRaycastDepth(const engine::SceneObject& object);
    // A box collider the size of the object's widget (added when missing; resized otherwise).
    static void AddWidgetCollider(engine::SceneObject& object, bool considerInactive = false);
    static void UpdateWidgetCollider(engine::SceneObject& object, bool considerInactive = false);
    // A UI tree on the layer: the first root on that layer, else a new "UI Root" scaled to the
    // screen; a UI camera below it seeing only the layer (perspective with advanced3D); a panel on
    // the root. With trans, that transform goes below the root. Answers the panel.
    static std::shared_ptr<UIPanel> CreateUI(engine::Transform* trans, bool advanced3D, int layer);
    // Places t at the world position, then moves it the least that brings the widgets of content
    // (t when null) inside the camera's view; a side wider than the view lines up with its left
    // or bottom edge.
    // A new child of go carrying a sprite of the atlas, one above the deepest widget below go,
    // sliced when the sprite has borders.
    static std::shared_ptr<UISprite> AddSprite(engine::SceneObject& go, const std::shared_ptr<UIAtlas>& atlas,
                                               const std::string& spriteName);
    static void FitOnScreen(const engine::Camera& camera, engine::Transform& t, const engine::Transform* content,
                            glm::vec3 position, bool considerInactive = false);
    static bool IsChild(const engine::Transform& parent, const engine::Transform& child);

    // The object and, depth first, everything below it.
    static std::vector<std::shared_ptr<engine::SceneObject>> GetChildByParent(const engine::SceneObject* parent);
    // Atlas names used by sprites below the object (not the object itself), each once.
    static std::vector<std::string> GetAtlasNumByParent(const engine::SceneObject* parent);
    static std::map<std::string, std::vector<std::string>> GetPictures(const engine::SceneObject* parent);
    // Writes the atlas and picture listings of each child of "UI Root" to the log.
    static void GetUseAtlasNum();
    static void GetPictureDetail();
    // Reads the fixed UI texts from the development sources next to the data folder (language 1:
    // Chinese, 2: English); fails on a missing file, a bad key or a repeated one.
    static void LoadUIFixDic(int type);

    // Plays the clip on the audio source of the first UI camera's object (added when missing) at
    // volume × soundVolume; none without a clip, a UI camera, or with a volume below 0.01.
    static std::shared_ptr<engine::AudioSource> PlaySound(const std::shared_ptr<engine::AudioClip>& clip,
                                                          float volume = 1, float pitch = 1);
    // The game's own files in the persistent data folder. The name is a plain file name (no
    // folder, no "." or ".."); Save replaces the whole file at once and fails (logged) on a bad
    // name or a failed write; Load answers none for a bad name or a missing file.
    static bool Save(std::string_view fileName, std::string_view bytes);
    static std::optional<std::string> Load(std::string_view fileName);

    static void reset();
};

}  // namespace orn::ui
