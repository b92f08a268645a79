// The program's end: the one cleanup routine and the end sequence.
#pragma once

namespace platform {

using CleanupRoutine = void (*)();

// Registers the routine called once at program end; a later call replaces it.
void SetCleanupRoutine(CleanupRoutine routine);

// Calls the registered routine if there is one, then forgets it, so it runs
// at most once whichever road ends the program.
void RunCleanupRoutine();

// Called right after the cleanup routine each time it runs; a build of the
// program for tests uses it to see how often that was. None in the program.
void SetCleanupObserver(CleanupRoutine observer);

// After a fatal error the routine is dropped and never called.
void DropCleanupRoutine();

// Ends the program from inside a handler: the end sequence (cleanup routine
// included) runs inside the call, then the process exits with `exitCode`.
[[noreturn]] void EndProgram(int exitCode);

}  // namespace platform
