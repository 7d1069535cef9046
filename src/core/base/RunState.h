// The run state shared by every long operation of the main window: searches,
// printing results to a file, building full plant information.
#pragma once

#include <cstdint>

enum tRunState : std::uint8_t {
    rsNotReady = 0, // before the initial load has finished
    rsRunning = 1,
    rsPaused = 2,
    rsIdle = 3,     // ready; the last run finished
    rsStopped = 4,  // a stop was requested
};
