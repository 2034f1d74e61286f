/*
 * Gives each test its own temporary folder, optionally seeded with a copy of the built engine
 * folder. It makes that folder the current directory, then restores the previous directory and
 * deletes the folder on destruction.
 */
#include "support/RunFolder.hpp"

#include <fstream>
#include <random>

namespace vxl::test {

std::filesystem::path BuiltRunDir() { return VXL_RUN_DIR; }

RunFolder::RunFolder(bool withEngine) {
  namespace fs = std::filesystem;
  std::random_device random;
  path_ = fs::temp_directory_path() / ("voxil-test-" + std::to_string(random()));
  fs::create_directories(path_);
  if (withEngine) fs::copy(BuiltRunDir() / "engine", engine(), fs::copy_options::recursive);
  previous_ = fs::current_path();
  fs::current_path(path_);
}

RunFolder::~RunFolder() {
  // The non-throwing overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code error;
  std::filesystem::current_path(previous_, error);
  std::filesystem::remove_all(path_, error);
}

void RunFolder::writeFile(const std::filesystem::path& relative, const std::string& bytes) const {
  std::filesystem::create_directories((path_ / relative).parent_path());
  std::ofstream(path_ / relative, std::ios::binary) << bytes;
}

}  // namespace vxl::test
