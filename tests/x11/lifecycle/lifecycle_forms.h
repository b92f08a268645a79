// lifecycle_app's window definitions: the sound set, or the broken one when
// the mode asks for it.
#pragma once
#include <span>

#include "platform/window_definition.h"

namespace lifecycle {
std::span<const platform::form::WindowDefinition> Windows();
}  // namespace lifecycle
