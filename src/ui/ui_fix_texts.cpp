// The development loader of the fixed UI texts: reads the script sources that sit next to the
// project's data folder (absent on a device, where the call fails) instead of running them.

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/application.h"
#include "ui/ui_tools.h"

namespace orn::ui {

namespace {

// Appended directly to the data path, so the leading slash is needed; it climbs two folders up
// from there.
constexpr const char* kSources = "/../../Ember_Client_Data/Scripts/game/";

// Binary mode hands the bytes over unchanged, line endings included. A file that cannot be opened
// throws, with its path in the message.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("LoadUIFixDic: cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pieces between the separators (any of `separators` when `anyOf`), empty ones dropped.
std::vector<std::string> split(const std::string& text, const std::string& separator, bool anyOf) {
    std::vector<std::string> pieces;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t at = anyOf ? text.find_first_of(separator, from) : text.find(separator, from);
        const size_t end = at == std::string::npos ? text.size() : at;
        if (end > from) pieces.push_back(text.substr(from, end - from));
        if (at == std::string::npos) break;
        // Steps over the whole separator, or over one character of a set: splitting on the pair of
        // quote and comma moves on by two, splitting on braces by one.
        from = at + (anyOf ? 1 : separator.size());
    }
    return pieces;
}

// The integer at the start of text (after blanks); fails when there is none.
int32_t leadingInteger(std::string_view text, std::string_view what) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so "12 x" gives 12. Text without a
    // number and a number too large for 32 bits both throw.
    if (error != std::errc() || end == text.data())
        throw std::runtime_error("LoadUIFixDic: " + std::string(what) + " '" + std::string(text) + "' is no number");
    return value;
}

// [key] = "value", pieces of the language file.
std::map<int32_t, std::string> readLanguage(const std::string& path) {
    std::map<int32_t, std::string> language;
    const auto pieces = split(readWhole(path), "\",", false);
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const size_t open = piece.find('[');
        // A piece without a bracket holds no key, as with the closing brace after the last entry.
        if (open == std::string::npos) continue;
        const size_t close = piece.find(']', open);
        if (close == std::string::npos) throw std::runtime_error("LoadUIFixDic: a key without ']' in " + path);
        const int32_t key = leadingInteger(std::string_view(piece).substr(open + 1, close - open - 1), "key");
        const size_t value = piece.find("= \"");
        // The split has already taken the closing quote, so everything after the three characters
        // of = " is the text; a piece without them stores an empty string. emplace refuses a key
        // that is already there, which is reported as an error.
        if (!language.emplace(key, value == std::string::npos ? std::string() : piece.substr(value + 3)).second)
            throw std::runtime_error("LoadUIFixDic: key " + std::to_string(key) + " is there twice in " + path);
    }
    return language;
}

}  // namespace

void UITools::LoadUIFixDic(int type) {
    const std::string data = engine::Application::settings().dataPath + kSources;
    if (type != 1 && type != 2) throw std::invalid_argument("LoadUIFixDic: no language " + std::to_string(type));
    const auto language =
        readLanguage(data + (type == 1 ? "language/data_language_cn.lua" : "language/data_language_en.lua"));
    const std::string fixed = readWhole(data + "data/data_stringUIFix.lua");
    // Both files have been read by now, so an unreadable one leaves the old texts in place. A bad
    // entry further down throws with the table partly filled.
    uiFixString.clear();
    const auto pieces = split(fixed, "{}", true);
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (!piece.starts_with("id=")) continue;
        const size_t comma = piece.find(',');
        // The number sits between "id=" and the first comma: id=7,s1="Hi" gives 7. Without a comma
        // the rest of the piece is taken.
        const int32_t id = leadingInteger(
            std::string_view(piece).substr(3, comma == std::string::npos ? std::string::npos : comma - 3), "id");
        const size_t s1 = piece.find("s1=");
        std::string text;
        // Skips s1= and the opening quote, and leaves out the piece's last character, the closing
        // quote. In id=7,s1="Hi" s1 is at 5 and the size is 12, so two characters from 9 on give
        // Hi.
        if (s1 != std::string::npos && s1 + 4 < piece.size()) text = piece.substr(s1 + 4, piece.size() - s1 - 5);
        // Such a text is a reference: the number after its first parenthesis is a key of the
        // language file, whose text replaces it. A missing parenthesis, number or key throws.
        if (text.find("localization") != std::string::npos) {
            const size_t paren = text.find('(');
            const int32_t key = leadingInteger(
                paren == std::string::npos ? std::string_view() : std::string_view(text).substr(paren + 1),
                "language key");
            auto found = language.find(key);
            if (found == language.end())
                throw std::runtime_error("LoadUIFixDic: text " + std::to_string(id) + " names language key " +
                                         std::to_string(key) + ", which is not there");
            text = found->second;
        }
        // A repeated id overwrites the earlier text, while a repeated language key throws.
        uiFixString[id] = text;
    }
}

}  // namespace orn::ui
