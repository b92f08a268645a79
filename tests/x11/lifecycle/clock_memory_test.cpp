// The real clock when memory runs out outside AllocMemory: an 8000 x 4000
// JPEG face takes a few hundred MB to decode, compose and shape. Started
// under a real limit on its address space, anywhere from half of what the
// clock needs with that face to a tenth more than it, the clock either runs
// on with its face drawn or ends through the fatal error box with the size
// that could not be had: exit code 255 and "分配 <size> 字节内存失败!" on
// stderr. Never another exit code, a signal or a hang.
#include <cstddef>
#include <cstdlib>
#include <regex>
#include <vector>

#include "end_trace.h"
#include "process_memory.h"
#include "tests/support/jpeg_maker.h"
#include "x11_harness.h"

namespace {

using namespace x11test;
using namespace lifecycle_test;
using namespace std::chrono_literals;

constexpr int kFaceWidth = 8000;
constexpr int kFaceHeight = 4000;
// Opaque (not the transparent white) and not the root's colour.
constexpr Pixel kFaceColour{40, 120, 200, 255};

// A JPEG of one colour, kFaceWidth x kFaceHeight.
std::string HugeJpegFace() {
  const std::vector<std::uint8_t> jpeg =
      test_support::MakeJpeg(kFaceWidth, kFaceHeight, [](unsigned, std::uint8_t* row) {
        for (int x = 0; x < kFaceWidth; ++x) {
          row[x * 3] = kFaceColour.r;
          row[x * 3 + 1] = kFaceColour.g;
          row[x * 3 + 2] = kFaceColour.b;
        }
      });
  return std::string(jpeg.begin(), jpeg.end());
}

bool NearFaceColour(Pixel p) {
  auto near = [](int a, int b) { return a - b < 8 && b - a < 8; };
  return p.a == 255 && near(p.r, kFaceColour.r) && near(p.g, kFaceColour.g) && near(p.b, kFaceColour.b);
}

class ClockMemory : public X11Test {
 protected:
  // A run of the clock whose default skin has the huge face.
  ProgramOptions Options() const {
    ProgramOptions options = ClockProgram();
    // A box nobody looks at closes itself at once.
    options.environment["SKINCLOCK_FATAL_BOX_TIMEOUT_MS"] = "0";
    return options;
  }

  void GiveHugeFace(ProgramRun& run) const { run.WriteFile("skins/蓝色/背景.gif", face_); }

  // Whether the run has a window showing the face.
  bool ShowsFace(ProgramRun& run) {
    for (Window w : run.Windows()) {
      // Silent when the window goes before it is read: the run may be ending.
      const auto where = WindowGeometry(display(), w);
      const Image shot = where ? CaptureArea(display(), *where) : Image{};
      if (!shot.Empty() && NearFaceColour(shot.At(150, 150))) return true;
    }
    return false;
  }

  const std::string face_ = HugeJpegFace();
};

TEST_F(ClockMemory, AHugeFaceRunsOnOrEndsWithTheFailedSizeAtEveryLimit) {
  if (kAddressSanitizer) GTEST_SKIP() << "a limit on the address space breaks AddressSanitizer's own allocator";

  // What the clock needs with this face: its peak address space, unlimited.
  unsigned long long need = 0;
  {
    ProgramRun run(server(), Options());
    GiveHugeFace(run);
    run.Start();
    ASSERT_TRUE(WaitUntil([&] { return ShowsFace(run); }, 20s)) << "the face never showed\n" << run.Describe();
    need = AddressSpacePeak(run.Pid());
    ASSERT_GT(need, 0u);
  }

  const std::regex allocationFailed(FatalBoxText(AllocationFailedUtf8("[0-9]+")));
  int ranOn = 0, ended = 0;
  constexpr int kSteps = 12;
  for (int step = 0; step <= kSteps; ++step) {
    // From half the need to a tenth more than it.
    const unsigned long long limit = need / 2 + need * 6 / 10 * step / kSteps;
    SCOPED_TRACE("address-space limit " + std::to_string(limit >> 20) + " MB of a need of " +
                 std::to_string(need >> 20) + " MB");
    ProgramOptions options = Options();
    options.commandPrefix = {"prlimit", "--as=" + std::to_string(limit)};
    ProgramRun run(server(), options);
    GiveHugeFace(run);
    run.Start();

    std::optional<ExitStatus> end;
    const bool settled = WaitUntil([&] { return (end = run.PollExit()) || ShowsFace(run); }, 20s);
    ASSERT_TRUE(settled) << "neither ran on nor ended: a hang\n" << run.Describe();
    // A face that is up must stay up.
    if (!end) end = run.PollExit(500ms);
    if (!end) {
      ++ranOn;
      continue;
    }
    ++ended;
    ASSERT_TRUE(end->exited) << end->Describe() << "\n" << run.Stderr();
    EXPECT_EQ(end->code, 255) << run.Stderr();
    // Qt may warn before (a thread it could not start); the fatal text ends
    // what the program wrote.
    const std::string err = run.Stderr();
    std::smatch found;
    EXPECT_TRUE(std::regex_search(err, found, allocationFailed) && found.suffix().length() == 0)
        << "stderr: " << err;
  }
  // The sweep spans both outcomes, or it proved nothing.
  EXPECT_GT(ranOn, 0);
  EXPECT_GT(ended, 0);
}

}  // namespace
