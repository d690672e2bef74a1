// A fresh folder for one benchmark's files (a profile store, a data folder), removed with
// everything in it when the object goes. A folder that cannot be made stops the program: falling
// back to a shared folder would have the clean-up delete what others keep there.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem,
                      const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
    std::string pattern = (under / (stem + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      std::perror(("cannot make a scratch folder " + pattern).c_str());
      std::exit(1);
    }
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace bench
