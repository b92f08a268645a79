/*
 * Looks pictures up in a short list of entries that refer to them only weakly, so it is the
 * caller's pointer that keeps one alive. A hit renews the entry's age; a full list overwrites the
 * least recently used one.
 */
#include "platform/anim/template_cache.h"

#include <algorithm>
#include <cstring>

namespace platform::anim::detail {

SharedPicture TemplateCache::Get(ByteView bytes, const Keying& keying) {
  if (bytes.empty()) return nullptr;
  ++clock_;
  for (auto& e : entries_) {
    // The stored address is only compared, and the size test comes first so that memcmp stays
    // inside both buffers.
    if (e.data == bytes.data() && e.copy.size() == bytes.size() && e.keying == keying &&
        std::memcmp(e.copy.data(), bytes.data(), bytes.size()) == 0) {
      e.lastUse = clock_;
      // Bytes that gave no picture are remembered, which spares decoding them again.
      if (!e.decodes) return nullptr;
      if (SharedPicture alive = e.picture.lock()) return alive;
      SharedPicture again = MakeObjectPicture(bytes, keying);
      e.picture = again;
      return again;
    }
  }
  SharedPicture picture = MakeObjectPicture(bytes, keying);
  Entry fresh;
  fresh.data = bytes.data();
  fresh.copy.assign(bytes.begin(), bytes.end());
  fresh.keying = keying;
  fresh.picture = picture;
  fresh.decodes = picture != nullptr;
  fresh.lastUse = clock_;
  if (entries_.size() >= kMaxEntries) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    *oldest = std::move(fresh);
  } else {
    entries_.push_back(std::move(fresh));
  }
  return picture;
}

}  // namespace platform::anim::detail
