#include "platform/anim/template_cache.h"

#include <algorithm>
#include <cstring>

namespace platform::anim::detail {

SharedPicture TemplateCache::Get(ByteView bytes, const Keying& keying) {
  if (bytes.empty()) return nullptr;
  ++clock_;
  for (auto& e : entries_) {
    if (e.data == bytes.data() && e.copy.size() == bytes.size() && e.keying == keying &&
        std::memcmp(e.copy.data(), bytes.data(), bytes.size()) == 0) {
      e.lastUse = clock_;
      return e.picture;
    }
  }
  Entry fresh;
  fresh.data = bytes.data();
  fresh.copy.assign(bytes.begin(), bytes.end());
  fresh.keying = keying;
  fresh.picture = MakeObjectPicture(bytes, keying);
  fresh.lastUse = clock_;
  if (entries_.size() >= kMaxEntries) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    *oldest = std::move(fresh);
    return oldest->picture;
  }
  entries_.push_back(std::move(fresh));
  return entries_.back().picture;
}

}  // namespace platform::anim::detail
