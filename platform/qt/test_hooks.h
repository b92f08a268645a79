// Hooks for tests that run the clock inside the test process (offscreen):
// a program directory of their choosing, manual time that runs every timer
// pass exactly when it falls due, and a look at the units.
#pragma once
#include <cstdint>
#include <string>

#include "platform/anim/animation_box.h"
#include "platform/core/time_source.h"
#include "platform/platform.h"

class QWidget;

namespace platform::test_hooks {

// Takes effect at the next InitRuntime.
void SetProgramDirectory(const std::string& utf8Path);

// Moves the box time forward by `ms`, running each due timer pass at its
// time and the posted events (menu choices, close requests) in between.
void AdvanceBoxTime(ManualTimeSource& source, std::int64_t ms);
void ProcessPostedEvents();

anim::AnimationBox& BoxEngine(UnitRef box);
bool IsWindowLoaded(int windowId);
QWidget* WindowWidget(int windowId);

}  // namespace platform::test_hooks
