/*
 * Reads a process's memory figures from its /proc status file.
 */
#include "process_memory.h"

#include <fstream>
#include <string>

namespace lifecycle_test {
namespace {

// A "Name:  1234 kB" line of /proc/<pid>/status, in bytes.
unsigned long long StatusBytes(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The name includes the colon; stoull skips the padding and stops before "kB", so "1234 kB"
    // gives 1263616.
    if (line.rfind(name, 0) == 0) return std::stoull(line.substr(name.size())) * 1024;
  }
  // Reached also when the file did not open.
  return 0;
}

}  // namespace

unsigned long long AddressSpaceInUse(pid_t pid) { return StatusBytes(pid, "VmSize:"); }
unsigned long long AddressSpacePeak(pid_t pid) { return StatusBytes(pid, "VmPeak:"); }

}  // namespace lifecycle_test
