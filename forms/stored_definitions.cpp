// Hands the program's windows to the platform.
#include "assets/embedded_assets.h"
#include "forms/definitions.h"

#include <vector>

namespace platform::form {

std::span<const WindowDefinition> StoredWindowDefinitions() {
  static const WindowDefinition windows[] = {forms::MainWindowDefinition(),
                                             forms::SkinListWindowDefinition()};
  return windows;
}

}  // namespace platform::form

namespace platform::form {

std::span<const ByteView> ProgramIcons() {
  static const std::vector<ByteView> icons = [] {
    std::vector<ByteView> pngs;
    for (const assets::IconImage& icon : assets::ProgramIconPngs()) pngs.push_back(icon.png);
    return pngs;
  }();
  return icons;
}

}  // namespace platform::form
