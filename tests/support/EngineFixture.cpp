#include "tests/support/EngineFixture.hpp"

#include "engine/platform/DataDir.hpp"

#include <cstdlib>
#include <string>

namespace brevo::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "brevo-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

void EngineTest::SetUp() {
  engine::DataDir::Set(dataDir_.path().string());
  engine_ = std::make_unique<engine::Engine>();
  if (RootFactory make = rootFactory()) root_ = make();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace brevo::test
