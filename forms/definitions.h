// The program's stored window definitions.
#pragma once
#include "platform/window_definition.h"

namespace forms {
const platform::form::WindowDefinition& MainWindowDefinition();
const platform::form::WindowDefinition& SkinListWindowDefinition();
}  // namespace forms
