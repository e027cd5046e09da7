#include "core/declare_file/declare_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/temp_dir.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

const std::string kOld = "; old list\r\n\r\nDeclare Old()";
const std::string kNew = "; new list\r\n\r\n; --- m.pb\r\nDeclare New()";

// The names in a directory other than the given ones: a temporary file left
// behind shows here.
std::vector<std::string> OtherNames(const TempDir& dir, std::vector<std::string> known) {
  std::vector<std::string> others;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

TEST(WriteDeclareFile, CreatesReplacesAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.Path("d.pbi");
  EXPECT_EQ(WriteDeclareFile(path, kOld), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), kOld);
  EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), kNew);
  EXPECT_EQ(WriteDeclareFile(path, ""), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), "");
  EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kWritten);  // an empty file is a list
  EXPECT_EQ(OtherNames(dir, {"d.pbi"}), std::vector<std::string>{});
}

TEST(WriteDeclareFile, SameListIsNotWrittenAgain) {
  TempDir dir;
  const std::string path = dir.Write("d.pbi", kNew);
  // Whole seconds: Windows keeps file times to 100 ns only.
  const fs::file_time_type long_ago = std::chrono::floor<std::chrono::seconds>(
      fs::file_time_type::clock::now() - std::chrono::hours(24));
  fs::last_write_time(path, long_ago);
  EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kUnchanged);
  EXPECT_EQ(fs::last_write_time(path), long_ago);
  // One byte more or less is a different list.
  EXPECT_EQ(WriteDeclareFile(path, kNew + " "), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), kNew + " ");
  EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), kNew);
}

TEST(WriteDeclareFile, RefusesWhatIsNoDeclareList) {
  TempDir dir;
  const std::string source = "IncludeFile \"d.pbi\"\r\nProcedure Main()\r\nEndProcedure\r\n";
  for (const std::string& bytes : {source, std::string("notes\n"), kOld + "\r\nx = 1"}) {
    const std::string path = dir.Write("m.pb", bytes);
    EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kNotAList);
    EXPECT_EQ(ReadFileBytes(path), bytes);
  }
  const std::string hand_written =
      "\xEF\xBB\xBF; mine\n  declare.s A(x.s)\n\nCompilerIf 1\n  DeclareDLL B()\nCompilerEndIf\n";
  const std::string path = dir.Write("hand.pbi", hand_written);
  EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), kNew);
  EXPECT_EQ(OtherNames(dir, {"m.pb", "hand.pbi"}), std::vector<std::string>{});
}

TEST(WriteDeclareFile, NoFileCanBeMadeThere) {
  TempDir dir;
  dir.Write("sub/inner.pbi", kOld);
  EXPECT_EQ(WriteDeclareFile(dir.Path("sub"), kNew), DeclareFileResult::kNotOpened);
  EXPECT_EQ(WriteDeclareFile(dir.Path("missing/d.pbi"), kNew), DeclareFileResult::kNotOpened);
  EXPECT_EQ(WriteDeclareFile(dir.Path("sub/"), kNew), DeclareFileResult::kNotOpened);
  EXPECT_EQ(ReadFileBytes(dir.Path("sub/inner.pbi")), kOld);
  EXPECT_EQ(OtherNames(dir, {"sub"}), std::vector<std::string>{});
}

// Calls under which a run's temporary file stays where it is, as when the
// run is killed while it writes: neither moved over the declare file nor
// removed.
class KeepTemporary : public DeclareFileCalls {
 public:
  bool MoveOver(const std::string&, const std::string&) override { return false; }
  bool Remove(const std::string&) override { return false; }
};

// The temporary file that a run for path leaves when it cannot finish; known
// learns its name.
std::string LeftTemporary(const TempDir& dir, const std::string& path,
                          std::vector<std::string>* known) {
  KeepTemporary calls;
  EXPECT_EQ(WriteDeclareFile(path, kNew, calls), DeclareFileResult::kNotWritten);
  const std::vector<std::string> left = OtherNames(dir, *known);
  EXPECT_EQ(left.size(), 1u);
  if (left.size() != 1) return "";
  known->push_back(left[0]);
  return left[0];
}

// Holds a file as a run holds its temporary file while it writes it.
class Holder {
 public:
  explicit Holder(const std::string& path) {
#if defined(_WIN32)
    handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
#else
    fd_ = ::open(path.c_str(), O_RDWR);
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
#endif
  }
  ~Holder() {
#if defined(_WIN32)
    CloseHandle(handle_);
#else
    ::close(fd_);
#endif
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

 private:
#if defined(_WIN32)
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};

// A run removes the temporary files that killed runs left beside its
// declare file: those no run holds that have not changed for a while. One
// another run holds, or may have just made and not yet taken hold of, and
// another declare file's, stay.
TEST(WriteDeclareFile, RemovesOnlyTheTemporaryFilesKilledRunsLeft) {
  TempDir dir;
  const std::string path = dir.Write("d.pbi", kOld);
  const std::string other = dir.Write("other.pbi", kOld);
  std::vector<std::string> known = {"d.pbi", "other.pbi"};
  struct Case {
    const char* what;
    std::string name;
    bool old;  // unchanged for a minute
    bool held;
    bool removed;
  };
  const Case cases[] = {
      {"a killed run's", LeftTemporary(dir, path, &known), true, false, true},
      {"one just made, not held yet", LeftTemporary(dir, path, &known), false, false, false},
      {"a run's that holds it", LeftTemporary(dir, path, &known), true, true, false},
      {"another declare file's", LeftTemporary(dir, other, &known), true, false, false},
  };
  const auto minute_ago = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::vector<std::unique_ptr<Holder>> holders;
  for (const Case& c : cases) {
    if (c.old) fs::last_write_time(dir.Path(c.name), minute_ago);
    if (c.held) holders.push_back(std::make_unique<Holder>(dir.Path(c.name)));
  }
  EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), kNew);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.Path(c.name)), !c.removed) << c.what;
  holders.clear();
  // Let go, the held one is a leftover too.
  EXPECT_EQ(WriteDeclareFile(path, kOld), DeclareFileResult::kWritten);
  EXPECT_FALSE(fs::exists(dir.Path(cases[2].name)));
  EXPECT_TRUE(fs::exists(dir.Path(cases[3].name)));
}

#if !defined(_WIN32)
// A declare file's name may be as long as the system lets a name be; the
// new file beside it is no longer than that. (On Windows the whole path's
// limit comes first.)
TEST(WriteDeclareFilePosix, ANameAsLongAsTheSystemAllows) {
  TempDir dir;
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GE(most, 239);
  for (long length : {239L, most}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(static_cast<std::size_t>(length) - 4, 'd') + ".pbi";
    const std::string path = dir.Path(name);
    EXPECT_EQ(WriteDeclareFile(path, kOld), DeclareFileResult::kWritten);
    EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kWritten);
    EXPECT_EQ(ReadFileBytes(path), kNew);
    EXPECT_EQ(OtherNames(dir, {name}), std::vector<std::string>{});
    fs::remove(path);
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(::lstat(path.c_str(), &info), 0);
  return info.st_mode;
}

TEST(WriteDeclareFilePosix, KeepsPermissionBitsNewFileGetsThoseOfAPlainCreate) {
  TempDir dir;
  const std::string path = dir.Write("d.pbi", kOld);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_EQ(WriteDeclareFile(path, kNew), DeclareFileResult::kWritten);
  EXPECT_EQ(ModeOf(path) & 07777, 0640u);

  const mode_t mask = ::umask(027);
  EXPECT_EQ(WriteDeclareFile(dir.Path("new.pbi"), kNew), DeclareFileResult::kWritten);
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir.Path("new.pbi")) & 07777, 0640u);  // 0666 less 027
}

TEST(WriteDeclareFilePosix, LinkIsReplacedAtItsTarget) {
  TempDir dir;
  const std::string target = dir.Write("real/d.pbi", kOld);
  fs::create_directory(dir.Path("project"));
  fs::create_symlink("../real/d.pbi", dir.Path("project/link.pbi"));
  fs::create_symlink("link.pbi", dir.Path("project/link2.pbi"));  // a link to a link
  EXPECT_EQ(WriteDeclareFile(dir.Path("project/link2.pbi"), kNew), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(target), kNew);
  EXPECT_TRUE(fs::is_symlink(dir.Path("project/link.pbi")));
  EXPECT_TRUE(fs::is_symlink(dir.Path("project/link2.pbi")));
  EXPECT_EQ(fs::read_symlink(dir.Path("project/link.pbi")), "../real/d.pbi");

  // A link to nothing yet: the file is made where it points.
  fs::create_symlink("../real/later.pbi", dir.Path("project/later.pbi"));
  EXPECT_EQ(WriteDeclareFile(dir.Path("project/later.pbi"), kNew), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(dir.Path("real/later.pbi")), kNew);
  EXPECT_TRUE(fs::is_symlink(dir.Path("project/later.pbi")));

  // A loop of links names no file.
  fs::create_symlink("loop2.pbi", dir.Path("project/loop1.pbi"));
  fs::create_symlink("loop1.pbi", dir.Path("project/loop2.pbi"));
  EXPECT_EQ(WriteDeclareFile(dir.Path("project/loop1.pbi"), kNew), DeclareFileResult::kNotOpened);
}

TEST(WriteDeclareFilePosix, DevicesAreWrittenInPlace) {
  EXPECT_EQ(WriteDeclareFile("/dev/null", kNew), DeclareFileResult::kWritten);
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
  EXPECT_EQ(WriteDeclareFile("/dev/full", kNew), DeclareFileResult::kNotWritten);
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));
}
#endif

}  // namespace
}  // namespace quorvane
