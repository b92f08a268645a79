/*
 * Gathers windows, handlers, icons and start routine into the one description that main hands to
 * the platform, built on the first call and shared afterwards.
 */
#include "clock/program.h"

#include <vector>

#include "assets/embedded_assets.h"
#include "forms/definitions.h"

namespace skinclock {

namespace {

std::span<const platform::ByteView> ProgramIcons() {
  // Static, so the span returned below stays valid after the call.
  static const std::vector<platform::ByteView> icons = [] {
    std::vector<platform::ByteView> pngs;
    for (const assets::IconImage& icon : assets::ProgramIconPngs()) pngs.push_back(icon.png);
    return pngs;
  }();
  return icons;
}

}  // namespace

const platform::ProgramDescription& Program() {
  static const platform::ProgramDescription program{
      .windows = forms::StoredWindowDefinitions(),
      .handlers = HandlerTable(),
      .icons = ProgramIcons(),
      .start = StartProgram,
  };
  return program;
}

}  // namespace skinclock
