#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace orn::ui {

// A label's text with its markup taken out: "[RRGGBB]" or "[RRGGBBAA]" colours the text after
// it until "[-]" returns to the colour before; "[url=target]...[/url]" makes a link; "[b]",
// "[i]", "[u]", "[s]", "[sub]", "[sup]", "[c]" and their closing forms are dropped. Anything
// else in brackets is text.
struct TextMarkup {
    struct Link {
        std::size_t first = 0, end = 0;  // characters of the text
        std::string url;
    };
    std::u32string text;
    std::vector<std::optional<glm::vec4>> colors;  // per character; none: the label's colour
    std::vector<Link> links;
};

TextMarkup parseMarkup(std::u32string_view text);
// The text as it is, without colours or links.
TextMarkup plainText(std::u32string_view text);

}  // namespace orn::ui
