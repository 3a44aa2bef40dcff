/*
 * Prints what scripts can reach by binding the host classes into a new Lua state and reading the
 * record of that registration, so the listing follows the build. printApi parses the arguments,
 * narrows the record with filterApi and hands the result to formatApi for text or formatApiJson
 * for JSON. The JSON path takes each member's record text apart again in memberJson, so a change
 * to the wording of those texts has to be matched there.
 */
#include "app/api_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/exit_code.h"
#include "app/lua_host.h"
#include "lua/state.h"

namespace orn::app {

const char* const kApiHelp = R"(  api [PATTERN] [--json]     list every class, module and member scripts can reach, as
                             registered by this build (the reference of docs/scripting.md):
                             each function with its parameter types (and names, for the
                             facades) and what it returns, each property with its type and
                             whether scripts may write it. PATTERN (any case) keeps the
                             classes whose path holds it and the members whose name does;
                             --json prints the same as JSON, for editors and language servers
)";

namespace {

bool containsIgnoringCase(std::string_view text, std::string_view pattern) {
    return std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), [](char a, char b) {
               // The casts matter because std::tolower is undefined for negative char values,
               // which bytes above 127 can be.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// One member's record text ("function (string) -> boolean", "static property number (read-only)",
// "= 3") as JSON fields.
nlohmann::ordered_json memberJson(const std::string& what) {
    nlohmann::ordered_json member;
    if (what.starts_with("= ")) {
        member["kind"] = "value";
        // std::stoll throws when no number follows "= ".
        member["value"] = std::stoll(what.substr(2));
    } else if (what.starts_with("function")) {
        member["kind"] = "function";
        // Nine characters are "function" and its space, so "function (string) -> boolean" gives
        // "(string) -> boolean". A bare "function" has eight and gets no signature.
        if (what.size() > 9) member["signature"] = what.substr(9);
    } else if (what.starts_with("property") || what.starts_with("static property")) {
        // "[static ]property[ TYPE] (read-only|read-write)"
        const size_t access = what.rfind(" (");
        // For "static property number (read-only)" kindEnd is 15 and access 22, so the kind is
        // "static property" and the type the six characters from 16, "number". Without a type both
        // positions coincide and the field is left out. The text must contain an access part, or
        // the compare below throws.
        const size_t kindEnd = what.find("property") + std::string_view("property").size();
        member["kind"] = what.substr(0, kindEnd);
        if (kindEnd < access) member["type"] = what.substr(kindEnd + 1, access - kindEnd - 1);
        member["readOnly"] = what.compare(access, std::string::npos, " (read-only)") == 0;
    } else {
        // Any other text is taken whole as the kind.
        member["kind"] = what;
    }
    return member;
}

}  // namespace

// A match on the path keeps the table with all its members; otherwise only members whose names
// match stay, and a table left with none is dropped. An empty pattern keeps everything, tables
// without members included.
lua::ApiRecord filterApi(const lua::ApiRecord& record, std::string_view pattern) {
    if (pattern.empty()) return record;
    lua::ApiRecord kept;
    for (const auto& [path, table] : record) {
        if (containsIgnoringCase(path, pattern)) {
            kept.emplace(path, table);
            continue;
        }
        // Kind and bases are carried over, so a partly kept class still prints its full heading.
        lua::ApiTable matching{table.kind, table.bases, {}};
        for (const auto& [name, what] : table.members)
            if (containsIgnoringCase(name, pattern)) matching.members.emplace(name, what);
        if (!matching.members.empty()) kept.emplace(path, std::move(matching));
    }
    return kept;
}

std::string formatApi(const lua::ApiRecord& record) {
    std::string out;
    for (const auto& [path, table] : record) {
        out += fmt::format("{} ({}", path, table.kind);
        // The first base brings the label and later ones a comma, giving "; bases A, B"; with no
        // bases nothing is added.
        for (size_t i = 0; i < table.bases.size(); ++i) out += (i ? ", " : "; bases ") + table.bases[i]->name();
        out += ")\n";
        // Names are padded to 36 columns; a longer one is not cut but pushes its text to the
        // right.
        for (const auto& [name, what] : table.members) out += fmt::format("    {:<36} {}\n", name, what);
    }
    return out;
}

std::string formatApiJson(const lua::ApiRecord& record) {
    nlohmann::ordered_json tables = nlohmann::ordered_json::object();
    for (const auto& [path, table] : record) {
        nlohmann::ordered_json entry;
        entry["kind"] = table.kind;
        // Set explicitly, as are the objects, so that an empty list prints as [] and not null.
        entry["bases"] = nlohmann::ordered_json::array();
        for (const auto* base : table.bases) entry["bases"].push_back(base->name());
        entry["members"] = nlohmann::ordered_json::object();
        for (const auto& [name, what] : table.members) entry["members"][name] = memberJson(what);
        tables[path] = std::move(entry);
    }
    return tables.dump(2) + "\n";
}

int printApi(const std::vector<std::string>& args) {
    std::string pattern;
    bool json = false;
    // Arguments are handled in order, so a bad one before --help ends in the usage error, while
    // --help first wins over whatever follows. A second pattern is refused as well.
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kApiHelp, stdout);
            return kExitOk;
        }
        if (arg == "--json") {
            json = true;
        } else if (arg.starts_with("-") || !pattern.empty()) {
            std::fprintf(stderr, "orn api: usage: orn api [PATTERN] [--json] (not '%s')\n", arg.c_str());
            return kExitUsage;
        } else {
            pattern = arg;
        }
    }
    lua::State state;
    bindHostClasses(state.get());
    const lua::ApiRecord kept = filterApi(lua::apiRecord(state.get()), pattern);
    // The message goes to stderr and stdout stays empty, so a tool reading the JSON must check the
    // exit code first.
    if (kept.empty()) {
        std::fprintf(stderr, "orn api: nothing scripts can reach matches '%s'\n", pattern.c_str());
        return kExitNoInput;
    }
    std::fputs((json ? formatApiJson(kept) : formatApi(kept)).c_str(), stdout);
    return kExitOk;
}

}  // namespace orn::app
