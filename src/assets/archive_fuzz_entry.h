#pragma once
// Entry points for fuzzing the archive readers with plain bytes: each runs the checks the
// archivers apply to every entry (listing and names for zip, the per-entry action for
// tar.gz) and decompresses every entry's data, writing nothing. Returns 0; the only
// exception they expect (and swallow) is the readers' std::runtime_error for bad input.

#include <cstddef>
#include <cstdint>

namespace orn {

int fuzzZipEntries(const uint8_t* data, size_t size);
int fuzzTarGzEntries(const uint8_t* data, size_t size);

}  // namespace orn
