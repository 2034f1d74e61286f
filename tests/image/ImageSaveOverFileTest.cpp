// Saving over a file that is already there keeps what the file was: a link stays a link and its
// target gets the picture, the mode stays, long names work, and a folder the user may not write
// still lets a writable file in it be saved.
#include <sys/stat.h>
#include <unistd.h>

#include "ImageTestSupport.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using test::CaptureLog;

class ImageSaveOver : public test::TempFolderTest {
 protected:
  // The saved picture reads back from `path`.
  void ExpectPictureAt(const std::string& path) {
    const Image back = Image::load(Utf8ToString(path));
    ASSERT_EQ(back.width(), 4) << path;
    EXPECT_TRUE(std::equal(back.begin(), back.end(), m_picture.begin())) << path;
  }
  const Image m_picture = test::SamplePicture();
};

TEST_F(ImageSaveOver, LinksAreFollowedToTheFileTheyName) {
  fs::create_directory(m_dir / "real");
  test::WriteBytes(Path("real/target.png"), {1, 2, 3});
  fs::create_symlink("real/target.png", m_dir / "inner.png");  // relative, as links usually are
  fs::create_symlink(m_dir / "inner.png", m_dir / "outer.png");
  ASSERT_TRUE(m_picture.save(WPath("outer.png")));
  EXPECT_TRUE(fs::is_symlink(m_dir / "outer.png"));
  EXPECT_TRUE(fs::is_symlink(m_dir / "inner.png"));
  ExpectPictureAt(Path("real/target.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "real"), fs::directory_iterator()), 1);
}

TEST_F(ImageSaveOver, TheOldFilesModeStays) {
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_all | fs::perms::group_read}) {
    test::WriteBytes(Path("private.bmp"), {1});
    fs::permissions(m_dir / "private.bmp", mode);
    ASSERT_TRUE(m_picture.save(WPath("private.bmp")));
    EXPECT_EQ(fs::status(m_dir / "private.bmp").permissions(), mode);
  }
}

// Only the superuser can give a file to someone else, so only it can see the owner kept.
TEST_F(ImageSaveOver, TheOldFilesOwnerStaysWhereTheSystemAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file away";
  test::WriteBytes(Path("theirs.png"), {1});
  ASSERT_EQ(chown(Path("theirs.png").c_str(), 65534, 65534), 0);
  ASSERT_TRUE(m_picture.save(WPath("theirs.png")));
  struct stat info {};
  ASSERT_EQ(stat(Path("theirs.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
}

TEST_F(ImageSaveOver, NamesUpToTheSystemsLimitCanBeSaved) {
  for (const std::string& name : {std::string(250, 'a') + ".png", std::string(31, 'a') + "\xE3\x81\x82" + std::string(216, 'b') + ".tga"}) {
    ASSERT_LE(name.size(), 255u);
    ASSERT_TRUE(m_picture.save(WPath(name))) << name.size();
    ExpectPictureAt(Path(name));
    test::WriteBytes(Path(name), {1});
    ASSERT_TRUE(m_picture.save(WPath(name))) << "over an existing file";
    ExpectPictureAt(Path(name));
  }
}

// Only an ordinary user can be refused a folder; the superuser writes anywhere.
TEST_F(ImageSaveOver, AWritableFileInAFolderThatTakesNoNewFilesIsWrittenInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any folder";
  fs::create_directory(m_dir / "locked");
  test::WriteBytes(Path("locked/x.png"), {1});
  fs::permissions(m_dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  bool saved = false;
  const std::string log = CaptureLog([&] { saved = m_picture.save(WPath("locked/x.png")); });
  fs::permissions(m_dir / "locked", fs::perms::owner_all);
  EXPECT_TRUE(saved);
  EXPECT_NE(log.find("直接上書きします"), std::string::npos) << log;
  ExpectPictureAt(Path("locked/x.png"));
}

}  // namespace
}  // namespace vxl
