#pragma once
// The application's run, from the module start-up to the orderly shutdown, as the process entry
// calls it: every module started once; the application's game made; the game run inside the
// top-level guard; a failure that escapes reported; the game shut down in both cases.

// Returns the exit code for the process: 0 after a normal end, 1 after a reported failure.
int VelmorRunApplication();
