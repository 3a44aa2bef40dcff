#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orn::engine {

// The persistent key-value store: each key holds one int, float or string. It lives in
// the file "preferences.txt" under the persistent data path, read on first use (again
// whenever that path changes) and written by save() and when the application quits.
// A missing file is an empty store; a corrupt one too, with a warning (the next save
// replaces it). Saving writes a temporary file and renames it over the old one, so a
// crash never leaves half a file. Main thread only.
//
// File: the line "orn-preferences 1", then one line per key: a type letter (i, f, s),
// the URL-escaped key, and the value (a string URL-escaped), separated by spaces.
class Preferences {
public:
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);

    static void setInt(std::string_view key, int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string value);
    // The fallback when the key is absent or holds another type.
    static int32_t getInt(std::string_view key, int32_t fallback = 0);
    static float getFloat(std::string_view key, float fallback = 0.0f);
    static std::string getString(std::string_view key, std::string fallback = {});

    // Writes the store when it changed since it was read or saved; false (logged) when
    // the file cannot be written (the store keeps its changes).
    static bool save();
    // Where the store is kept for the current persistent data path.
    static std::string filePath();

private:
    friend class Engine;
    // Forgets the store without saving; the next use reads the file again.
    static void unload();
};

// Reads arbitrary bytes as a preferences file and checks that the store it holds is written
// back as it reads; 0 whatever they hold, abort() when a written store reads back differently.
// For fuzzers.
int fuzzPreferencesFile(const uint8_t* data, std::size_t size);

}  // namespace orn::engine
