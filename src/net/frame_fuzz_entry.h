#pragma once
// Entry point for fuzzing the frame cutter: arbitrary bytes as a received stream. The first
// byte picks the prefix width (bit 0: 2 or 4 bytes) and the receive size (the rest: 1 to
// 128 bytes a receive); the remaining bytes arrive in receives of that size, and every frame
// cut goes into a received batch as the network module would take it. Returns 0;
// a bad length ends the run with the cutter's error, as it drops a connection.

#include <cstddef>
#include <cstdint>

namespace orn {

int fuzzFrameCutter(const uint8_t* data, size_t size);

}  // namespace orn
