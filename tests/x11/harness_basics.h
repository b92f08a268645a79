// Small pieces every part of the X11 test harness shares: the error type,
// rectangles and points, and polling with a deadline.
#pragma once
#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace x11test {

// Thrown when the harness cannot do its job at all (Xvfb will not start, the
// program directory is missing, spawning fails). GoogleTest reports it as a
// failure of the test with the message.
class HarnessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The deadline of every wait that has none of its own: long enough for a
// sanitizer build on a busy machine, short enough that no test hangs.
inline constexpr std::chrono::milliseconds kDefaultTimeout{10000};

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  Point Centre() const { return {x + width / 2, y + height / 2}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p);
std::ostream& operator<<(std::ostream& out, const Rect& r);

// Polls `condition` every `interval` until it holds or `timeout` passes; true
// when it held. Silent: use it for "until a pixel changes", "until a file
// changes", and assert on the result.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kDefaultTimeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds{5});

// Sleeps the calling thread; a name that reads well in tests.
void Pause(std::chrono::milliseconds duration);

}  // namespace x11test
