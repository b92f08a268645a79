// Saves one settings item, as the clock does, in a process of its own:
// save_settings <file> <section> <key> <value> (clock texts, GBK).
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  return platform::WriteIniItem(argv[1], argv[2], argv[3], argv[4]) ? 0 : 1;
}
