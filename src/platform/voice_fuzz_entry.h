#pragma once
// Entry point for fuzzing the voice message decoder: any bytes, read as a stored message.
// Returns 0; a crash, a hang or a read past the input is a finding.

#include <cstddef>
#include <cstdint>

namespace orn::platform {

int fuzzVoiceDecoder(const uint8_t* data, size_t size);

}  // namespace orn::platform
