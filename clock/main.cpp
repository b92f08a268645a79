// The clock's executable: hands the clock to the platform, which runs it.
#include "clock/program.h"

int main(int argc, char** argv) { platform::RunProgram(argc, argv, skinclock::Program()); }
