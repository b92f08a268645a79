// The start's check of the program a backend runs.
#pragma once

namespace platform::backend {

// Checks the registered program's window definitions against its handlers.
// A broken set is the fatal "载入窗口模板数据段出错!"; the fault found goes to
// stderr first, for the developer.
void CheckRegisteredProgram();

}  // namespace platform::backend
