#pragma once
// A fresh run folder for one test: a temporary directory holding a copy of the built "engine"
// folder, made the current directory for the test's lifetime.
#include <filesystem>
#include <string>

namespace vxl::test {

class RunFolder {
 public:
  // withEngine false leaves out the "engine" folder.
  explicit RunFolder(bool withEngine = true);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path engine() const { return path_ / "engine"; }
  void writeFile(const std::filesystem::path& relative, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The folder the build puts the programs and their "engine" folder in.
std::filesystem::path BuiltRunDir();

}  // namespace vxl::test
