/*
 * Registers textures as they are constructed and unregisters them as they are destroyed, under one
 * mutex. live() turns that registry of raw pointers into owning references, and withNativePtr()
 * searches the result for a handle. The rest checks mode numbers before they become enum values
 * and writes the stored byte form.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/bundles/little_endian.h"
#include "engine/render/texture_settings.h"

namespace orn::engine {

namespace {

// Every texture made, live or not yet adopted; loaders may make them off the main thread.
std::mutex madeMutex;
// Raw pointers, guarded by madeMutex; the destructor must remove its own before the object is
// gone.
std::vector<Texture*> made;
// Handles are spaced as a driver's would be and never reused within a run.
double nextNativePtr = 0x10000;

}  // namespace

Texture::Texture(std::string name, uint32_t width, uint32_t height, std::vector<uint8_t> pixels)
    : Object(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {
    std::lock_guard lock(madeMutex);
    nativePtr_ = nextNativePtr;
    // The first two handles are 0x10000 and 0x10100; whole numbers of this size are exact in a
    // double, so they can be compared with ==.
    nextNativePtr += 0x100;
    made.push_back(this);
}

Texture::~Texture() {
    std::lock_guard lock(madeMutex);
    made.erase(std::find(made.begin(), made.end(), this));
}

std::vector<std::shared_ptr<Texture>> Texture::live() {
    std::vector<std::weak_ptr<Object>> known;
    {
        std::lock_guard lock(madeMutex);
        // A texture whose destructor is waiting for the lock is still listed, but its weak
        // reference no longer locks, so it is left out below.
        for (Texture* texture : made) known.push_back(texture->weak_from_this());
    }
    // Outside the lock: dropping the last reference of one runs its destructor.
    std::vector<std::shared_ptr<Texture>> out;
    for (const auto& weak : known)
        if (auto held = weak.lock(); held && exists(held)) out.push_back(std::static_pointer_cast<Texture>(held));
    return out;
}

std::shared_ptr<Texture> Texture::withNativePtr(double nativePtr) {
    // External textures carry the same handle as the one they were made over, so they are passed
    // over to find the owner.
    for (auto& texture : live())
        if (texture->nativePtr_ == nativePtr && !texture->external_) return texture;
    return nullptr;
}

void Texture::setWidth(int) {
    throw std::runtime_error(
        fmt::format("the width of texture '{}' cannot be set: Texture2D.Resize changes it", name()));
}

void Texture::setHeight(int) {
    throw std::runtime_error(
        fmt::format("the height of texture '{}' cannot be set: Texture2D.Resize changes it", name()));
}

void Texture::setDimension(int) {
    throw std::runtime_error(fmt::format("the dimension of texture '{}' is fixed by its kind", name()));
}

int Texture::effectiveAnisoLevel() const { return TextureSettings::effectiveAnisoLevel(anisoLevel_); }

// A 2 x 1 image becomes 8 header bytes and 8 pixel bytes. The pixel count is not checked here;
// Texture2D::decode refuses a mismatch.
std::vector<uint8_t> Texture::encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes;
    appendLittleEndian(bytes, width);
    appendLittleEndian(bytes, height);
    bytes.insert(bytes.end(), rgba.begin(), rgba.end());
    return bytes;
}

// Throws before the caller assigns anything, so a refused mode leaves the old one in place.
TextureWrapMode Texture::wrapModeOf(int mode) {
    if (mode < 0 || mode > static_cast<int>(TextureWrapMode::MirrorOnce))
        throw std::invalid_argument("no texture wrap mode " + std::to_string(mode) + " (0 to 3)");
    return static_cast<TextureWrapMode>(mode);
}

void Texture::setFilterMode(int mode) {
    if (mode < 0 || mode > static_cast<int>(FilterMode::Trilinear))
        throw std::invalid_argument("no texture filter mode " + std::to_string(mode) + " (0 to 2)");
    filter_ = static_cast<FilterMode>(mode);
}

}  // namespace orn::engine
