/*
 * Keeps typed entries in memory, in one store tied to the file path they were read from. Lookups
 * and changes go through current(), which reads the file when the path differs from the store's;
 * changes only mark the store dirty, and save() then writes the whole map out as text. The map is
 * sorted by key, so equal entries give equal text whatever order they were set in.
 */
#include "engine/preferences.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "engine/application.h"
#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/url_escape.h"

namespace orn::engine {

namespace {

namespace fs = std::filesystem;

// Compared with the whole first line, read in binary mode: a trailing carriage return is enough to
// make the file count as corrupt.
constexpr std::string_view kHeader = "orn-preferences 1";

using Entry = std::variant<int32_t, float, std::string>;
using Entries = std::map<std::string, Entry, std::less<>>;

struct Store {
    std::optional<std::string> loadedFrom;  // the file path the entries belong to
    Entries entries;
    bool dirty = false;
};

Store& store() {
    static Store s;
    return s;
}

template <class N>
std::optional<N> parseNumber(std::string_view text) {
    N value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12x"; a number out of range, such as 3000000000 for an int32_t, comes back as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// One "type key value" line; nullopt when it is malformed.
std::optional<std::pair<std::string, Entry>> parseLine(std::string_view line) {
    const auto first = line.find(' ');
    const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // The type is a single letter, so the first space must sit at index 1. In "i a 5" the spaces
    // are at 1 and 3, which gives the key "a" and the value "5".
    if (second == std::string_view::npos || first != 1) return std::nullopt;
    std::string key = unEscapeURL(line.substr(first + 1, second - first - 1));
    const std::string_view value = line.substr(second + 1);
    switch (line[0]) {
        case 'i':
            if (auto n = parseNumber<int32_t>(value)) return std::pair{std::move(key), Entry(*n)};
            return std::nullopt;
        case 'f':
            if (auto n = parseNumber<float>(value)) return std::pair{std::move(key), Entry(*n)};
            return std::nullopt;
        case 's':
            return std::pair{std::move(key), Entry(unEscapeURL(value))};
        default:
            return std::nullopt;
    }
}

// The entries of a store's text; nullopt with the fault when it is not a store.
std::optional<Entries> readEntries(std::istream& in, std::string& fault) {
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        fault = "its first line is not \"" + std::string(kHeader) + "\"";
        return std::nullopt;
    }
    Entries entries;
    for (int number = 2; std::getline(in, line); ++number) {
        auto entry = parseLine(line);
        if (!entry) {
            fault = fmt::format("line {} is malformed", number);
            return std::nullopt;
        }
        // When a key appears twice, the later line wins, even with another type.
        entries.insert_or_assign(std::move(entry->first), std::move(entry->second));
    }
    return entries;
}

// The entries of the file; nullopt with the fault when the file is not a store.
std::optional<Entries> readFile(const fs::path& path, std::string& fault) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fault = "it cannot be opened";
        return std::nullopt;
    }
    return readEntries(in, fault);
}

// Escaping keeps spaces and line breaks out of the key and the string value, which parseLine and
// getline rely on to find the fields and the end of the entry.
std::string formatEntry(const std::string& key, const Entry& entry) {
    const std::string k = escapeURL(key);
    if (auto* i = std::get_if<int32_t>(&entry)) return fmt::format("i {} {}\n", k, *i);
    if (auto* f = std::get_if<float>(&entry)) {
        // The error code of to_chars goes unread because the shortest form of a float fits well
        // within 64 characters.
        char digits[64];
        auto end = std::to_chars(digits, digits + sizeof digits, *f).ptr;  // shortest form that reads back exactly
        return fmt::format("f {} {}\n", k, std::string_view(digits, end - digits));
    }
    return fmt::format("s {} {}\n", k, escapeURL(std::get<std::string>(entry)));
}

// The file's text for a set of entries.
std::string formatStore(const Entries& entries) {
    std::string contents = std::string(kHeader) + "\n";
    for (const auto& [key, entry] : entries) contents += formatEntry(key, entry);
    return contents;
}

// The store of the current persistent data path, read when first needed.
Store& current() {
    Store& s = store();
    const std::string path = Preferences::filePath();
    if (s.loadedFrom == path) return s;
    // The path is recorded before the file is read, so a missing or corrupt file counts as loaded
    // and is not tried, or warned about, again at each access. Entries of the previous path are
    // dropped here, unsaved ones too; they must be saved before the path changes.
    s = Store{path, {}, false};
    std::error_code error;
    // With the error code overload a failed check does not throw; it returns false and is treated
    // like a missing file.
    if (!fs::exists(path, error)) return s;
    std::string fault;
    if (auto entries = readFile(path, fault))
        s.entries = std::move(*entries);
    else
        Log::warning(fmt::format("Preferences file '{}' is corrupt ({}): starting with an empty store", path, fault));
    return s;
}

template <class T>
std::optional<T> entryOf(std::string_view key) {
    Entries& entries = current().entries;
    auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    // There is no conversion between types: an int 3 asked for as a float yields nullopt, and so
    // the caller's fallback.
    if (auto* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
}

// Replaces the old entry together with its type, and marks the store dirty even when the new value
// equals the old one.
void put(std::string_view key, Entry entry) {
    Store& s = current();
    s.entries.insert_or_assign(std::string(key), std::move(entry));
    s.dirty = true;
}

}  // namespace

std::string Preferences::filePath() {
    return (fs::path(Application::settings().persistentDataPath) / "preferences.txt").string();
}

bool Preferences::hasKey(std::string_view key) { return current().entries.contains(key); }

void Preferences::deleteKey(std::string_view key) {
    Store& s = current();
    // Deleting an absent key leaves the store as it was, so it causes no write at the next save.
    if (auto found = s.entries.find(key); found != s.entries.end()) {
        s.entries.erase(found);
        s.dirty = true;
    }
}

void Preferences::setInt(std::string_view key, int32_t value) { put(key, value); }
void Preferences::setFloat(std::string_view key, float value) { put(key, value); }
void Preferences::setString(std::string_view key, std::string value) { put(key, std::move(value)); }

int32_t Preferences::getInt(std::string_view key, int32_t fallback) { return entryOf<int32_t>(key).value_or(fallback); }
float Preferences::getFloat(std::string_view key, float fallback) { return entryOf<float>(key).value_or(fallback); }
std::string Preferences::getString(std::string_view key, std::string fallback) {
    return entryOf<std::string>(key).value_or(std::move(fallback));
}

bool Preferences::save() {
    Store& s = current();
    if (!s.dirty) return true;
    std::string fault;
    // loadedFrom can be dereferenced here because current() has just set it or found it equal to
    // the path.
    if (!writeAtomically(*s.loadedFrom, formatStore(s.entries), fault)) {
        Log::error(fmt::format("Preferences file '{}' not saved: {}", *s.loadedFrom, fault));
        return false;
    }
    // Reached only after a successful write; after a failure the store stays dirty and the next
    // save tries again.
    s.dirty = false;
    return true;
}

// A fresh store has no loadedFrom, which equals no path, so the next current() reads the file.
void Preferences::unload() { store() = Store{}; }

int fuzzPreferencesFile(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string fault;
    const auto entries = readEntries(in, fault);
    if (!entries) return 0;
    // What a save writes must read back as the same store.
    const std::string saved = formatStore(*entries);
    std::istringstream again(saved);
    const auto reread = readEntries(again, fault);
    // The texts are compared rather than the entries, because a NaN float is unequal to itself but
    // is written the same way both times.
    if (!reread || formatStore(*reread) != saved) std::abort();
    return 0;
}

}  // namespace orn::engine
