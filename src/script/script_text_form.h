#pragma once
// Whether a stored script is plain Lua or scrambled with the script file coding. The coding
// writes no marker, so the text decides: a plain script compiles as it stands (Lua is 8-bit
// clean, so any bytes in comments and strings, Latin-1, GBK, UTF-8), a scrambled one compiles
// only once decoded.

#include <cstdint>
#include <string>
#include <vector>

namespace orn {

struct ScriptTextForm {
    bool plain = false;
    // Set when the text alone could not decide (both forms compile, or neither does): which
    // form was taken and why, for the log.
    std::string note;
};

// `name` is the script's name in the note ("Main.lua").
ScriptTextForm judgeScriptText(const std::vector<uint8_t>& bytes, const std::string& name);

}  // namespace orn
