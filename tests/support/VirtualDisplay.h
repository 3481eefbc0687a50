#pragma once
// Window tests need an X display. Where none is set but a virtual X server is installed (the
// xvfb package, which brings xvfb-run), one is started for the test binary and DISPLAY points at
// it; the binary's child processes inherit it. The server ends with the binary.
// A binary that asks for a display also gets its own XDG cache folder when none is set.

#include <string>

namespace testsupport {

// True when a display can be used (one given, or a virtual one started now or earlier).
bool ensureDisplay();
// Why window tests skip where ensureDisplay() answers false.
std::string noDisplayReason();

}  // namespace testsupport
