// The program's entry point, which the platform calls once at process start.
#pragma once
#include <cstdint>

std::int32_t StartProgram();
