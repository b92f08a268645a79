/*
 * Prints points and rectangles for test messages, and waits by polling against the steady clock,
 * which a change of the system time does not disturb.
 */
#include "harness_basics.h"

#include <thread>

namespace x11test {

std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << '(' << p.x << ',' << p.y << ')';
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << '(' << r.x << ',' << r.y << ' ' << r.width << 'x' << r.height << ')';
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before the deadline, so even a zero timeout tries the condition once.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(interval);
  }
}

void Pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace x11test
