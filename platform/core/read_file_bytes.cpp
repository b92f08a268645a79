// ReadFileBytes: a file's whole content as a picture byte array.
#include "platform/core/os/os.h"
#include "platform/core/paths.h"
#include "platform/platform.h"

namespace platform {

PictureBytes ReadFileBytes(std::string_view path) {
  if (path.empty()) return {};
  os::FileContent file = os::ReadFile(FileNameOf(path));
  if (file.status != os::FileContent::Status::kRead) return {};
  // An empty file gives an absent value, as Copy makes of empty bytes.
  return PictureBytes::Copy(
      {reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()});
}

}  // namespace platform
