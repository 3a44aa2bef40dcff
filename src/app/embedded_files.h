#pragma once
// Files compiled into the program (the bundled demo game).

#include <cstddef>
#include <span>

namespace orn::app {

struct EmbeddedFile {
    const char* path;  // relative, slash-separated
    const unsigned char* data;
    std::size_t size;
};

// The demo game of examples/demo, as it stands in the source tree.
std::span<const EmbeddedFile> embeddedDemoFiles();

}  // namespace orn::app
