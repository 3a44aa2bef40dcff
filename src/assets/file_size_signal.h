#pragma once
// A write past the process's file-size limit raises SIGXFSZ, which ends the process by
// default. The update pipeline ignores it so that the write fails with EFBIG and is
// reported like any other write error.

namespace orn {

void ignoreFileSizeSignal();

}  // namespace orn
