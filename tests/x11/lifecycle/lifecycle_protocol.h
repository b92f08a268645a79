// What lifecycle_app and its tests agree on: the environment that picks its
// behaviour and the lines it appends to the end trace, the same file in which
// the platform notes each run of the cleanup routine ("cleanup").
#pragma once
#include <cstddef>
#include <string_view>

namespace lifecycle {

// The executable's name inside its program directory.
inline constexpr std::string_view kExecutable = "lifecycle_app";

// The platform's trace file; the app appends its own lines to it, so one file
// shows the whole order of events.
inline constexpr char kTraceVariable[] = "SKINCLOCK_END_TRACE";

// LIFECYCLE_MODE picks what the app does; unset is kModeLoop.
inline constexpr char kModeVariable[] = "LIFECYCLE_MODE";
// Nothing of its own: the test ends the program by closing the window.
inline constexpr std::string_view kModeLoop = "loop";
// A second window loaded beside the main one; the loop ends with the last.
inline constexpr std::string_view kModeTwoWindows = "two-windows";
// The main window asks to be closed from its own Created handler.
inline constexpr std::string_view kModeCloseInCreated = "close-in-created";
// The main window destroys itself at once in its Created handler, so no
// window is loaded when the message loop is called.
inline constexpr std::string_view kModeDestroyInCreated = "destroy-in-created";
// EndProgram(LIFECYCLE_EXIT_CODE) on a right click in the box.
inline constexpr std::string_view kModeEnd = "end";
// EndProgram(LIFECYCLE_EXIT_CODE) inside the Created handler, before the loop.
inline constexpr std::string_view kModeEndInCreated = "end-in-created";
// On a right click: a unit property of the second window, not loaded.
inline constexpr std::string_view kModeFatalUnit = "fatal-unit";
// On a right click: destroying the second window, not loaded.
inline constexpr std::string_view kModeFatalWindow = "fatal-window";
// On a right click: ever larger blocks from AllocMemory, all kept, until the
// test's resource limit makes one fail.
inline constexpr std::string_view kModeAlloc = "alloc";
// A definition set whose binding names a handler the app does not have.
inline constexpr std::string_view kModeBrokenForm = "broken-form";

// The code EndProgram is given; unset is 0.
inline constexpr char kExitCodeVariable[] = "LIFECYCLE_EXIT_CODE";

// Trace lines, in the order a normal run writes them.
inline constexpr std::string_view kTraceStart = "start";
inline constexpr std::string_view kTraceCreated = "created";
inline constexpr std::string_view kTraceLoopEntered = "loop entered";
inline constexpr std::string_view kTraceRightClick = "right click";
inline constexpr std::string_view kTraceLoopReturned = "loop returned";
// Written by the app's cleanup routine; the platform's "cleanup" follows.
inline constexpr std::string_view kTraceRoutine = "cleanup routine";
inline constexpr std::string_view kTracePlatformCleanup = "cleanup";
// Written by a routine that is registered first and then replaced: it must
// never run.
inline constexpr std::string_view kTraceReplacedRoutine = "replaced routine";
// Written after a call that must not return.
inline constexpr std::string_view kTraceReturned = "returned from a call that never returns";
// Before each block of the alloc mode: "allocating <size>".
inline constexpr std::string_view kTraceAllocating = "allocating ";
// The alloc mode's blocks: odd sizes (so the message's decimal shows), each
// half as large again as the one before, so a test can place its limit
// between two of them.
inline constexpr std::size_t kFirstBlockSize = 1'000'003;
constexpr std::size_t NextBlockSize(std::size_t size) { return size + size / 2; }
inline constexpr int kMaxBlocks = 64;
// The alloc mode found no limit.
inline constexpr std::string_view kTraceMemoryNeverRanOut = "memory never ran out";

// The windows of the app's definitions, and their titles.
inline constexpr int kMainWindowId = 1;
inline constexpr int kSecondWindowId = 2;
inline constexpr std::string_view kMainCaption = "lifecycle main";
inline constexpr std::string_view kSecondCaption = "lifecycle second";

}  // namespace lifecycle
