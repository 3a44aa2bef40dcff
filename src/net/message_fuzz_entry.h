#pragma once
// Entry point for fuzzing the message reader: parses arbitrary bytes as 2-byte-length
// frames of messages and drives every read operation over each payload. Returns 0; the
// only exceptions it expects (and swallows) are the reader's documented
// std::runtime_error for negative or unbounded lengths. Anything else is a finding.

#include <cstddef>
#include <cstdint>

namespace orn {

int fuzzMessageReader(const uint8_t* data, size_t size);

}  // namespace orn
