#pragma once
// Entry point for fuzzing the script package reader: any bytes, opened as a script package
// the way the script manager opens one, with every script in it loaded and decoded. Returns 0;
// a crash, a hang or a read past the input is a finding.

#include <cstddef>
#include <cstdint>

namespace orn {

int fuzzScriptPackage(const uint8_t* data, size_t size);

}  // namespace orn
