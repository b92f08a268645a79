// Directory searches: the skin chooser's listing of "skins\" and the rest of
// the pattern and attribute rules.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gbk_literals.h"
#include "platform/core/gbk.h"
#include "platform/core/wildcard.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace clocktest {
namespace {

using platform::FindFile;
using platform::FindHandle;
using platform::kAttributeDirectory;

// Checks FindFile on a real directory tree: which entries a pattern and an attribute mask let
// through, in what order, and when the search behind a FindHandle opens and closes. SetUp fills a
// skins directory, Pattern makes a search path into it, and List runs one search to its end. A
// non-empty pattern starts a search; an empty one goes on with the search the handle holds. Disk
// paths are UTF-8 while patterns and results are GBK, so expected names come from the GBK literals
// or through Utf8ToGbk. The wildcard matcher is also tested alone, without a disk.
class FindFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(madeSkins);
    // The GBK form of 乗 ends in the byte of a backslash, so cutting a path byte by byte would
    // split it. The names noext and .hidden stand for names that a dot rule could treat
    // differently.
    for (const char* sub : {"蓝色", ".hidden", "乗", "noext", "with.dot"})
      ASSERT_EQ(::mkdir(dir.Fs(std::string("skins/") + sub).c_str(), 0755), 0) << sub;
    WriteFile(dir.Fs("skins/a.txt"), "a");
    WriteFile(dir.Fs("skins/plain"), "p");
    WriteFile(dir.Fs("skins/.hf"), "h");
    WriteFile(dir.Fs("skins/locked.TXT"), "r");
    ASSERT_EQ(::chmod(dir.Fs("skins/locked.TXT").c_str(), 0444), 0);
    // A link's target is looked up from the link's own directory, so linkdir leads to skins/蓝色 and
    // counts as a directory. The target of dangling does not exist, so it counts as neither a
    // directory nor a regular file.
    ASSERT_EQ(::symlink("蓝色", dir.Fs("skins/linkdir").c_str()), 0);
    ASSERT_EQ(::symlink("gone", dir.Fs("skins/dangling").c_str()), 0);
  }

  // Every name a search gives, in order; the handle must hold no search after.
  std::vector<std::string> List(const std::string& pattern, int mask, int filesOnly) {
    FindHandle handle;
    std::vector<std::string> names;
    platform::Text name = FindFile(pattern, mask, filesOnly, handle);
    while (!name.absent()) {
      names.emplace_back(name.view());
      name = FindFile({}, mask, filesOnly, handle);
      // Ends a search that would otherwise go on for ever; the tree holds 13 names, so a right
      // listing stays far below the limit.
      if (names.size() > 100) break;
    }
    EXPECT_EQ(handle.state, nullptr) << pattern;
    return names;
  }

  // The file system's own listing order, for the names `keep` accepts (GBK).
  template <typename Keep>
  std::vector<std::string> DiskOrder(Keep keep) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.Fs("skins").c_str());
    while (dirent* e = ::readdir(d)) {
      struct stat st {};
      // stat follows links, so linkdir is passed on as a directory; for dangling it fails and
      // isDir is false. The predicate sees the UTF-8 name, and only the stored copy is GBK.
      bool isDir = ::stat(dir.Fs(std::string("skins/") + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      if (keep(std::string(e->d_name), isDir)) names.push_back(platform::Utf8ToGbk(e->d_name));
    }
    ::closedir(d);
    return names;
  }

  std::string Pattern(std::string_view wildcard) {
    return dir.Clock(std::string(kSkinsDir) + "\\" + std::string(wildcard));
  }

  std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  TempDir dir;
  // The initializer needs dir, so it must stay declared after it. SetUp checks the result, since
  // ASSERT macros cannot be used in a constructor.
  bool madeSkins = ::mkdir(dir.Fs("skins").c_str(), 0755) == 0;
};

TEST_F(FindFileTest, SkinDirectoryListingGivesEveryDirectoryInDiskOrder) {
  std::vector<std::string> listed = List(Pattern("*.*"), kAttributeDirectory, 0);
  // Compared unsorted, because the order must be that of readdir. The sorted comparison after it
  // pins the names themselves, as a mistake common to both lists would pass here.
  EXPECT_EQ(listed, DiskOrder([](const std::string&, bool isDir) { return isDir; }));
  EXPECT_EQ(Sorted(listed), Sorted({".", "..", ".hidden", "linkdir", "noext", "with.dot",
                                    std::string(kBlueSkin), std::string(kCharEndingInBackslashByte)}));
}

TEST_F(FindFileTest, AttributeMaskAndFilesOnlySelectEntries) {
  struct Case {
    const char* wildcard;
    int mask;
    int filesOnly;
    std::vector<std::string> expected;
  };
  const std::string blue(kBlueSkin), backslashChar(kCharEndingInBackslashByte);
  const std::vector<std::string> files = {".hf", "a.txt", "dangling", "locked.TXT", "plain"};
  // A mask of 0 filters nothing. An entry can have several attributes, so .hf comes under both 32
  // and 2. Mask 32 leaves dangling out, as it is no regular file, yet files-only keeps it, as it
  // is no directory. Mask 16 with files-only asks for directories and shuts them out, which leaves
  // nothing.
  const Case cases[] = {
      {"*.*", 32, 0, {".hf", "a.txt", "locked.TXT", "plain"}},               // archive: regular files
      {"*.*", 1, 0, {"locked.TXT"}},                                          // read-only
      {"*.*", 2, 0, {".", "..", ".hf", ".hidden"}},                           // hidden: a leading dot
      {"*.*", 4, 0, {}},                                                      // nothing is a system entry
      {"*.*", 0x40 | 0x80, 0, {".", "..", ".hf", ".hidden", "a.txt", "dangling", "linkdir", "locked.TXT",
                               "noext", "plain", "with.dot", blue, backslashChar}},  // uncounted bits: no filter
      {"*.*", 0, 1, files},
      {"*.*", 16, 1, {}},
      {"*.txt", 0, 0, {"a.txt", "locked.TXT"}},
      {"?lain", 0, 0, {"plain"}},
      {"*", 16, 0, {".", "..", ".hidden", "linkdir", "noext", "with.dot", blue, backslashChar}},
      {"no*.*", 0, 0, {"noext"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sorted(List(Pattern(c.wildcard), c.mask, c.filesOnly)), Sorted(c.expected))
        << c.wildcard << " mask " << c.mask << " files only " << c.filesOnly;
  // linkdir points at this directory but is matched by its own name, so just one entry comes.
  EXPECT_EQ(List(Pattern(blue + "*"), 16, 0), std::vector<std::string>{blue});
}

TEST_F(FindFileTest, NothingToListGivesAbsentAndNoSearch) {
  const std::string patterns[] = {
      dir.Clock("missing\\*.*"),
      dir.Clock("skins\\a.txt\\*.*"),
      dir.Clock("skins\\"),  // no wildcard part
  };
  for (const std::string& pattern : patterns) {
    FindHandle handle;
    EXPECT_TRUE(FindFile(pattern, kAttributeDirectory, 0, handle).absent()) << pattern;
    EXPECT_EQ(handle.state, nullptr);
  }
  FindHandle fresh;
  EXPECT_TRUE(FindFile({}, kAttributeDirectory, 0, fresh).absent());
  platform::CloseFind(fresh);  // nothing to close: no effect
}

int OpenDescriptors() {
  int count = 0;
  // The iterator's own descriptor is counted too, in each call, so it cancels out when two counts
  // are compared.
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(FindFileTest, NewPatternRestartsAndOpenSearchesAreClosed) {
  const int before = OpenDescriptors();
  {
    FindHandle handle;
    platform::Text first = FindFile(Pattern("*.*"), 0, 0, handle);
    ASSERT_FALSE(first.absent());
    EXPECT_NE(handle.state, nullptr);
    // A new pattern closes the running search and starts over.
    platform::Text again = FindFile(Pattern("plain"), 0, 0, handle);
    EXPECT_EQ(again.view(), "plain");
    // An open search holds one descriptor. Had the first search stayed open beside the second, the
    // count would be before + 2.
    EXPECT_EQ(OpenDescriptors(), before + 1);
    platform::Text next = FindFile(Pattern("*.*"), 0, 0, handle);
    ASSERT_FALSE(next.absent());
    platform::CloseFind(handle);
    EXPECT_EQ(handle.state, nullptr);
    EXPECT_TRUE(FindFile({}, 0, 0, handle).absent());
    FindFile(Pattern("*.*"), 0, 0, handle);  // left open: the destructor closes it
  }
  // Counted outside the block, after the handle's destructor has run.
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(Wildcard, StarQuestionMarkCaseAndTrailingDotStar) {
  struct Case {
    std::string pattern, name;
    bool matches;
  };
  const std::string blue(kBlueSkin), backslashChar(kCharEndingInBackslashByte);
  // A final .* also matches a name without a dot, so file.* takes file, but not files, where a
  // letter stands in place of the dot. In a*b*c the name must end in c, which aXXbYY does not.
  const Case cases[] = {
      {"*.*", "noext", true},       {"*.*", "a.b.c", true},    {"*.*", ".", true},
      {"*.gif", "X.GIF", true},     {"*.gif", "x.gifs", false}, {"a?c", "abc", true},
      {"a?c", "ac", false},         {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
      {"?", blue.substr(0, 2), true},  // one two-byte character is one "?"
      {"??", blue.substr(0, 2), false},
      {"*" + backslashChar, "x" + backslashChar, true},
      // An ASCII letter in a second byte is not folded: "\xC0\x41" is not "\xC0\x61".
      {"\xC0\x41", "\xC0\x61", false},
      {"file.*", "file", true},     {"file.*", "files", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

}  // namespace
}  // namespace clocktest
