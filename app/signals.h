#pragma once
// Ctrl+C and SIGTERM ask the frame loop to stop, in every mode, so that a session ends as it
// would at its last frame: flushed, with its summary line and exit code 0.
namespace app {

/// Installs the SIGINT and SIGTERM handlers. Call it before anything starts SDL: SDL leaves a
/// handler that is already there alone (and would otherwise turn the signals into a quit event
/// that only a window reads). A second signal ends the program at once, as it would by default.
void InstallStopSignals();
/// A stop signal has arrived since InstallStopSignals (or ClearStopRequest).
bool StopRequested();
/// The signal number that asked to stop; 0 when none did.
int StopSignal();
/// Forgets a stop request and re-arms the handlers (tests).
void ClearStopRequest();

}  // namespace app
