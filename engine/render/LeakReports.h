#pragma once
// Sanitizer builds only: the OpenGL driver that a window loads is unloaded again when the window
// closes, before the leak check runs at exit, so its own leftover allocations would be reported
// from an unknown place, and no suppression by library name could tell them from ours. Keeping
// the driver's libraries loaded lets the report name them (scripts/lsan-system-libraries.supp).
// In other builds this does nothing.

namespace engine {

// Call once the GL context exists.
void keepGraphicsDriversLoadedForLeakReports();

}  // namespace engine
