// FreeMemory releases heap blocks and leaves the program's constant data and
// absent blocks alone (a sanitizer build reports any wrong free).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <string>

#include "platform/core/memory.h"

namespace {

constexpr char kLiteral[] = "constant text";
const unsigned char kPicture[] = {'G', 'I', 'F', '8', '9', 'a'};

// A static object made before anything asked for the constant ranges, and
// so destroyed after them if they had a destructor of their own; like the
// clock's globals it frees a block and a literal while the process ends.
// Should the ranges be gone by then, the process aborts (or the sanitizer
// build reports the freed memory read) and the test run fails.
struct FreesWhenDestroyed {
  void* block = nullptr;
  ~FreesWhenDestroyed() {
    if (!block) return;
    if (!platform::IsConstantData(kLiteral) || platform::IsConstantData(block)) std::abort();
    platform::FreeMemory(kLiteral);
    platform::FreeMemory(block);
  }
} g_freesWhenDestroyed;

TEST(Memory, ConstantRangesOutliveTheStaticObjectsThatFree) {
  g_freesWhenDestroyed.block = platform::AllocMemory(32);
  // The first question about the ranges comes after the object was made.
  EXPECT_TRUE(platform::IsConstantData(kLiteral));
}

TEST(Memory, ConstantDataAndAbsentBlocksAreLeftAlone) {
  EXPECT_TRUE(platform::IsConstantData(kLiteral));
  EXPECT_TRUE(platform::IsConstantData(kPicture));
  platform::FreeMemory(kLiteral);
  platform::FreeMemory(kPicture);
  platform::FreeMemory(nullptr);
  EXPECT_STREQ(kLiteral, "constant text");

  void* block = platform::AllocMemory(64);
  EXPECT_FALSE(platform::IsConstantData(block));
  platform::FreeMemory(block);
}

}  // namespace

// Every way of asking for memory, in the program and in the libraries it
// uses, ends the same way when the heap cannot give it: the fatal message
// with the size asked for, exit code 255. Half the address space can never
// be had, so no limit is needed.
#if !defined(__SANITIZE_ADDRESS__)

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kNever = std::size_t{1} << 62;  // 4611686018427387904
// "分配 4611686018427387904 字节内存失败!" in UTF-8.
constexpr char kNeverMessage[] =
    "\xE5\x88\x86\xE9\x85\x8D 4611686018427387904 \xE5\xAD\x97\xE8\x8A\x82\xE5\x86\x85\xE5\xAD\x98"
    "\xE5\xA4\xB1\xE8\xB4\xA5!";

// The size goes through a volatile so that no call can be folded away.
volatile std::size_t g_size = kNever;

struct Request {
  const char* name;
  void (*ask)();
};

void* volatile g_kept = nullptr;
void Keep(void* block) { g_kept = block; }

const Request kRequests[] = {
    {"AllocMemory", [] { Keep(platform::AllocMemory(g_size)); }},
    {"new", [] { Keep(::operator new(g_size)); }},
    {"new[]", [] { Keep(new char[g_size]); }},
    {"nothrow new", [] { Keep(::operator new(g_size, std::nothrow)); }},
    {"aligned new", [] { Keep(::operator new(g_size, std::align_val_t{64})); }},
    {"aligned nothrow new[]", [] { Keep(::operator new[](g_size, std::align_val_t{64}, std::nothrow)); }},
    {"malloc", [] { Keep(std::malloc(g_size)); }},
    {"calloc", [] { Keep(std::calloc(g_size / 8, 8)); }},
    {"realloc", [] { Keep(std::realloc(std::malloc(16), g_size)); }},
    {"aligned_alloc", [] { Keep(std::aligned_alloc(64, g_size)); }},
    {"posix_memalign", [] {
       void* block = nullptr;
       (void)posix_memalign(&block, 64, g_size);
       Keep(block);
     }},
};

class MemoryExhausted : public ::testing::TestWithParam<Request> {};

TEST_P(MemoryExhausted, IsFatalWithTheSizeAskedFor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(GetParam().ask(), ::testing::ExitedWithCode(255), kNeverMessage);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, MemoryExhausted, ::testing::ValuesIn(kRequests), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

// What the C library promises for a request that is no request for memory
// (an overflowing product, a bad alignment) stays: a null for the caller.
TEST(MemoryRequests, ImpossibleRequestsStayPlainFailures) {
  EXPECT_EQ(std::calloc(g_size, 8), nullptr);
  void* block = nullptr;
  EXPECT_EQ(posix_memalign(&block, 3, 64), EINVAL);
  void* moved = reallocarray(nullptr, g_size, 8);
  EXPECT_EQ(moved, nullptr);
}

}  // namespace

#endif
