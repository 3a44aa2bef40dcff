/*
 * Builds asset bundles from a JSON description. buildBundles reads the options and the
 * description, checks every bundle name and dependency, and only then writes: bundleFrom turns one
 * bundle entry into a writer, taking each object's bytes from objectBytes, which reads source
 * files through readFile. The manifest, gathered during the checks, is written last as a bundle of
 * its own. The helpers report trouble by throwing BundleError, which buildBundles turns into a
 * message and an exit code, as it does for JSON entries that are missing or of the wrong type.
 */
#include "app/bundle_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/exit_code.h"
#include "app/progress_bar.h"
#include "engine/bundles/asset_bundle_writer.h"
#include "engine/bundles/little_endian.h"
#include "engine/render/texture.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/scene_template.h"
#include "scene/scene_components.h"
#include "scriptapi/root.h"

namespace orn::app {

namespace fs = std::filesystem;

const char* const kBundleHelp =
    R"(  bundle SRC_DIR OUT_DIR [--description FILE]
                             build the asset bundles that the description (default
                             SRC_DIR/bundles.json) lists from the files under SRC_DIR, and
                             their manifest bundle, into OUT_DIR (docs/assets.md); exits 1
                             when a bundle cannot be built
)";

namespace {

struct BundleError {
    std::string message;
};

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "orn bundle: %s\n", message.c_str());
    return code;
}

// A relative path that stays inside its folder: no root, no "..".
bool staysInside(const std::string& path) {
    const fs::path p(path);
    // An empty path is refused because joining it to a folder gives the folder itself, and a root
    // name because on Windows "C:x" has one without being absolute.
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    // Whole components are compared, so "a..b" passes while "a/../b" is refused although it would
    // end up inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::vector<uint8_t> readFile(const fs::path& root, const std::string& relative) {
    if (!staysInside(relative)) throw BundleError{"the file '" + relative + "' leaves the source folder"};
    std::ifstream in(root / relative, std::ios::binary);
    if (!in) throw BundleError{"cannot read " + (root / relative).string()};
    // Stream buffer iterators copy the raw bytes; formatted reading would skip whitespace.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

engine::AssetKind kindNamed(const std::string& kind) {
    // Manifest has no name here, so a description cannot ask for such an object; buildBundles
    // makes the only one.
    static const std::map<std::string, engine::AssetKind> kinds = {
        {"text", engine::AssetKind::Text},       {"template", engine::AssetKind::Template},
        {"texture", engine::AssetKind::Texture}, {"material", engine::AssetKind::Material},
        {"audio", engine::AssetKind::AudioClip},
    };
    auto found = kinds.find(kind);
    if (found == kinds.end()) throw BundleError{"unknown object kind '" + kind + "'"};
    return found->second;
}

// The stored bytes of one object of the description, refused as the engine would refuse
// them when loading, and before anything is allocated for them.
std::vector<uint8_t> objectBytes(const fs::path& root, const nlohmann::json& object, engine::AssetKind kind) {
    const auto name = object.at("name").get<std::string>();
    if (kind == engine::AssetKind::Texture) {
        const auto width = object.at("width").get<uint32_t>(), height = object.at("height").get<uint32_t>();
        constexpr auto maxSide = uint32_t{engine::Texture2D::kMaxSide};
        if (width == 0 || height == 0 || width > maxSide || height > maxSide)
            throw BundleError{"the texture '" + name + "' is " + std::to_string(width) + "x" + std::to_string(height) +
                              "; each side is 1 to " + std::to_string(maxSide)};
        std::vector<uint8_t> rgba;
        if (object.contains("file")) {
            rgba = readFile(root, object.at("file").get<std::string>());
        } else {
            // Without a file the texture is one flat colour, opaque white by default. A 2x2
            // texture repeats the four channels 4 times, giving 16 bytes.
            const auto color = object.value("color", std::vector<uint8_t>{255, 255, 255, 255});
            if (color.size() != 4) throw BundleError{"a texture colour has four channels"};
            for (uint64_t i = 0; i < uint64_t{width} * height; ++i) rgba.insert(rgba.end(), color.begin(), color.end());
        }
        return engine::Texture::encode(width, height, rgba);
    }
    std::vector<uint8_t> bytes = readFile(root, object.at("file").get<std::string>());
    if (std::string why; kind == engine::AssetKind::Template && !engine::SceneTemplate::check(bytes, why))
        throw BundleError{"the template '" + name + "': " + why};
    if (kind == engine::AssetKind::AudioClip) {
        // The sample data is preceded by the frequency and the channel count, whose integer types
        // fix their widths at 4 and 2 bytes. The defaults give 22 56 00 00 (22050 is 0x5622) and
        // 01 00.
        std::vector<uint8_t> clip;
        engine::appendLittleEndian(clip, object.value("frequency", uint32_t{22050}));
        engine::appendLittleEndian(clip, object.value("channels", uint16_t{1}));
        clip.insert(clip.end(), bytes.begin(), bytes.end());
        return clip;
    }
    return bytes;
}

engine::AssetBundleWriter bundleFrom(const fs::path& root, const nlohmann::json& bundle) {
    engine::AssetBundleWriter writer;
    const auto objects = bundle.value("objects", nlohmann::json::array());
    // All names are gathered first, so that an object may list a sub-object that comes after it.
    std::set<std::string> objectNames;
    for (const auto& object : objects) objectNames.insert(object.at("name").get<std::string>());
    for (const auto& object : objects)
        for (const auto& child : object.value("subObjects", std::vector<std::string>{}))
            if (!objectNames.contains(child))
                throw BundleError{"the sub-object '" + child + "' of '" + object.at("name").get<std::string>() +
                                  "' is not in the bundle '" + bundle.at("name").get<std::string>() + "'"};
    for (const auto& object : objects) {
        const auto name = object.at("name").get<std::string>();
        const auto kind = kindNamed(object.value("kind", std::string("text")));
        if (!writer.add(name, kind, objectBytes(root, object, kind)))
            throw BundleError{"the object '" + name + "' cannot be added"};
        // A child placed later in the list has not been added to the writer yet when it is named
        // here; the check above guarantees that its turn comes.
        for (const auto& child : object.value("subObjects", std::vector<std::string>{}))
            writer.addSubObject(name, child);
    }
    for (const auto& dependency : bundle.value("dependencies", std::vector<std::string>{}))
        writer.addDependency(dependency);
    return writer;
}

}  // namespace

int buildBundles(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    std::optional<fs::path> descriptionPath;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("usage: orn bundle SRC_DIR OUT_DIR [--description FILE]\n\n%s", kBundleHelp);
            return kExitOk;
        }
        // The option takes the next argument whatever it looks like. As the last argument it has
        // no value and ends up as an unknown option.
        if (args[i] == "--description" && i + 1 < args.size())
            descriptionPath = args[++i];
        else if (args[i].starts_with("-"))
            return fail("unknown option " + args[i], kExitUsage);
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2) return fail("usage: orn bundle SRC_DIR OUT_DIR [--description FILE]", kExitUsage);
    const fs::path source = positional[0], out = positional[1];
    const fs::path descriptionFile = descriptionPath.value_or(source / "bundles.json");
    std::ifstream in(descriptionFile);
    if (!in) return fail("cannot read the description " + descriptionFile.string(), kExitNoInput);
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw, which
    // matters because this is outside the try block.
    const auto description = nlohmann::json::parse(in, nullptr, false);
    if (description.is_discarded() || !description.is_object()) return fail(descriptionFile.string() + " is not JSON");

    // Templates may name the host's own component types too.
    scriptapi::Root::registerType();
    scene::registerSceneComponents();
    try {
        const auto manifestName = description.value("manifest", std::string("AssetsManager"));
        const auto bundles = description.at("bundles");
        std::set<std::string> names;
        nlohmann::json manifest = {{"bundles", nlohmann::json::array()}};
        for (const auto& bundle : bundles) {
            const auto name = bundle.at("name").get<std::string>();
            // insert reports false for a name already present, which catches repeats. The
            // manifest's name is reserved because its bundle goes into the same folder and would
            // overwrite the other.
            if (!staysInside(name) || name == manifestName || !names.insert(name).second)
                throw BundleError{"the bundle name '" + name +
                                  "' is empty, repeated, the manifest's or leaves OUT_DIR"};
            manifest["bundles"].push_back(
                {{"name", name}, {"dependencies", bundle.value("dependencies", std::vector<std::string>{})}});
        }
        // A second pass, because a bundle may depend on one that is listed after it.
        for (const auto& entry : manifest["bundles"])
            for (const auto& dependency : entry["dependencies"])
                if (!names.contains(dependency.get<std::string>()))
                    throw BundleError{"'" + entry["name"].get<std::string>() + "' depends on the unknown bundle '" +
                                      dependency.get<std::string>() + "'"};

        std::error_code ec;
        // The error code overload is used because a filesystem_error would pass both catch clauses
        // below.
        fs::create_directories(out, ec);
        // One step more for the manifest: with 3 bundles the total is 4, the bundles report 0 to
        // 2, the manifest 3 and the end 4.
        ProgressBar progress(stdout, bundles.size() + 1);
        size_t done = 0;
        for (const auto& bundle : bundles) {
            const auto name = bundle.at("name").get<std::string>();
            progress.update(done++, name);
            // A bundle name may contain folders: "ui/menu" needs OUT_DIR/ui before it can be
            // written.
            fs::create_directories((out / name).parent_path(), ec);
            // Each bundle is built and written before the next is begun, so a failure leaves the
            // earlier ones in place.
            if (!bundleFrom(source, bundle).write((out / name).string()))
                throw BundleError{"cannot write " + (out / name).string()};
        }
        progress.update(done, manifestName);
        engine::AssetBundleWriter manifestBundle;
        const std::string text = manifest.dump();
        // The object inside carries the engine's fixed name, while the file is named by the
        // description.
        manifestBundle.add(std::string(engine::AssetBundleFormat::manifestName), engine::AssetKind::Manifest,
                           {text.begin(), text.end()});
        if (!manifestBundle.write((out / manifestName).string()))
            throw BundleError{"cannot write " + (out / manifestName).string()};
        progress.update(done + 1, "done");
        progress.finish();
        std::printf("built %zu bundles and the manifest %s under %s\n", names.size(), manifestName.c_str(),
                    out.string().c_str());
    } catch (const BundleError& e) {
        return fail(e.message);
    } catch (const nlohmann::json::exception& e) {
        return fail(descriptionFile.string() + ": " + e.what());
    }
    return 0;
}

}  // namespace orn::app
