// The program's windows in their stored order.
#include "forms/definitions.h"

namespace forms {

std::span<const platform::form::WindowDefinition> StoredWindowDefinitions() {
  static const platform::form::WindowDefinition windows[] = {MainWindowDefinition(), SkinListWindowDefinition()};
  return windows;
}

}  // namespace forms
