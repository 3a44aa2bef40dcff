#pragma once

#include <string>
#include <vector>

namespace orn::app {

// The options of `orn bundle`, for `orn --help` and `orn bundle --help`.
extern const char* const kBundleHelp;

// `orn bundle SRC_DIR OUT_DIR [--description FILE]`: builds the bundles that the
// description (default SRC_DIR/bundles.json) lists, from the files under SRC_DIR, and the
// manifest bundle beside them. 0 on success; 1 (2 for a usage mistake, 3 for a missing
// description) with a message on standard error.
int buildBundles(const std::vector<std::string>& args);

}  // namespace orn::app
