#pragma once
// The bundled demo as a persistent data folder: its scripts written scrambled, as loose
// script files, into a folder of this user's, afresh for every run.

#include <string>

namespace orn::app {

// Writes the demo and returns its folder; empty, with `error` set, when it cannot.
std::string prepareDemoFolder(std::string& error);

}  // namespace orn::app
