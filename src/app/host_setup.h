#pragma once
// Wires the parts built above the core into the lifecycle's seams: the default script
// manager and the binder of the host classes. Call once before the boot scene is built.

namespace orn::app {
void installHostSeams();
}
