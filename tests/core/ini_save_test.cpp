// Saving a settings file where users keep it: a program directory they may
// not write, a file shared with other users, leftovers of a killed save.
// Real files; the saves that need another user run as "nobody" when the
// tests run as root, since root writes where the permission bits say no.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "gbk_literals.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace clocktest {
namespace {

struct User {
  uid_t uid;
  gid_t gid;
  gid_t sharedGroup;  // a further group of the user's, not its own
};

// "nobody", when this process may become it, as a member of "users" too.
std::optional<User> Nobody() {
  const passwd* entry = ::getpwnam("nobody");
  const group* users = ::getgrnam("users");
  if (::geteuid() != 0 || !entry || !users || users->gr_gid == entry->pw_gid) return std::nullopt;
  return User{entry->pw_uid, entry->pw_gid, users->gr_gid};
}

// Runs `save` in a child process as `user`; true when it reported success.
bool SavesAs(const User& user, const std::function<bool()>& save) {
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(1, &user.sharedGroup) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) ::_exit(2);
    ::_exit(save() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become the user";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class IniSaveTest : public ::testing::Test {
 protected:
  bool Save(std::string_view value) { return platform::WriteIniItem(file, kSettingsSection, kSkinKey, value); }
  std::string Content(std::string_view skin) {
    return "; shared\r\n[" + std::string(kSettingsSection) + "]\r\n" + std::string(kSkinKey) + "=" +
           std::string(skin) + "\r\n";
  }
  std::set<std::string> Entries() {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.Fs())) names.insert(e.path().filename().string());
    return names;
  }

  TempDir dir;
  std::string file = dir.Clock(kSettingsFileName);
  std::string fs = dir.Fs("配置.ini");
};

TEST_F(IniSaveTest, AWritableFileInADirectoryThatRefusesNewNamesIsRewrittenInPlace) {
  WriteFile(fs, Content(kBlueSkin));
  std::optional<User> nobody = Nobody();
  bool saved = false;
  if (nobody) {
    ASSERT_EQ(::chmod(dir.Fs().c_str(), 0755), 0);  // root's: nobody may enter, not write
    ASSERT_EQ(::chown(fs.c_str(), nobody->uid, nobody->gid), 0);
    saved = SavesAs(*nobody, [&] { return Save(kRedSkin); });
  } else {
    ASSERT_EQ(::chmod(dir.Fs().c_str(), 0555), 0);
    saved = Save(kRedSkin);
  }
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadFile(fs), Content(kRedSkin));
  EXPECT_EQ(Entries(), std::set<std::string>{"配置.ini"});
  // A shorter content leaves no tail of the longer one behind.
  saved = nobody ? SavesAs(*nobody, [&] { return Save("x"); }) : Save("x");
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadFile(fs), Content("x"));
}

TEST_F(IniSaveTest, TheReplacedFileKeepsItsOwnerGroupAndMode) {
  WriteFile(fs, Content(kBlueSkin));
  ASSERT_EQ(::chmod(fs.c_str(), 0640), 0);
  ASSERT_TRUE(Save(kRedSkin));
  struct stat st {};
  ASSERT_EQ(::stat(fs.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  std::optional<User> nobody = Nobody();
  if (!nobody) GTEST_SKIP() << "other owners need root";
  // Root saving a file of another user's: owner and group stay that user's.
  ASSERT_EQ(::chown(fs.c_str(), nobody->uid, nobody->gid), 0);
  ASSERT_EQ(::chmod(fs.c_str(), 0660), 0);
  ASSERT_TRUE(Save(kBlueSkin));
  ASSERT_EQ(::stat(fs.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, nobody->uid);
  EXPECT_EQ(st.st_gid, nobody->gid);
  EXPECT_EQ(st.st_mode & 07777, 0660u);

  // A user saving a file shared with it through its group, in a directory it
  // may write: the file becomes that user's (a rename cannot keep another
  // owner), but group and mode stay, so the file stays shared.
  ASSERT_EQ(::chmod(dir.Fs().c_str(), 0777), 0);
  ASSERT_EQ(::chown(fs.c_str(), 0, nobody->sharedGroup), 0);
  ASSERT_EQ(::chmod(fs.c_str(), 0664), 0);
  EXPECT_TRUE(SavesAs(*nobody, [&] { return Save(kRedSkin); }));
  EXPECT_EQ(ReadFile(fs), Content(kRedSkin));
  ASSERT_EQ(::stat(fs.c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, nobody->sharedGroup);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(IniSaveTest, ASaveRemovesTheLeftoversOfKilledSavesAndNothingElse) {
  WriteFile(fs, Content(kBlueSkin));
  const std::string leftovers[] = {".配置.ini.12345678.tmp", ".配置.ini.7.tmp"};
  const std::string kept[] = {".配置.ini.123456789.tmp", ".配置.ini.12a.tmp", ".配置.ini..tmp",
                              ".配置.ini.5.tmp.bak",     ".other.ini.5.tmp",  "配置.ini.5.tmp"};
  for (const auto& name : leftovers) WriteFile(dir.Fs(name), "partial");
  for (const auto& name : kept) WriteFile(dir.Fs(name), "not ours");
  // A running save's file: it holds the lock until its rename.
  WriteFile(dir.Fs(".配置.ini.42.tmp"), "in progress");
  int running = ::open(dir.Fs(".配置.ini.42.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);
  // Only beside the settings file.
  ASSERT_EQ(::mkdir(dir.Fs("skins").c_str(), 0755), 0);
  WriteFile(dir.Fs("skins/.配置.ini.7.tmp"), "elsewhere");

  ASSERT_TRUE(Save(kRedSkin));
  ::close(running);
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert({"配置.ini", ".配置.ini.42.tmp", "skins"});
  EXPECT_EQ(Entries(), expected);
  EXPECT_TRUE(Exists(dir.Fs("skins/.配置.ini.7.tmp")));
  EXPECT_EQ(ReadFile(fs), Content(kRedSkin));
}

}  // namespace
}  // namespace clocktest
