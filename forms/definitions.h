// The program's stored window definitions.
#pragma once
#include <span>

#include "platform/window_definition.h"

namespace forms {
const platform::form::WindowDefinition& MainWindowDefinition();
const platform::form::WindowDefinition& SkinListWindowDefinition();
// Both, as the program hands them to the platform.
std::span<const platform::form::WindowDefinition> StoredWindowDefinitions();
}  // namespace forms
