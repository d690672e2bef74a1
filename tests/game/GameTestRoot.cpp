// Linked into every test program of the game: each test's engine gets the game's composition
// root, so managers are booted in the program's order and taken down in reverse after each test.
#include "game/boot/GameRoot.hpp"
#include "tests/support/EngineFixture.hpp"

#include <memory>

namespace {

const bool installed = [] {
  brevo::test::EngineTest::rootFactory() = []() -> std::shared_ptr<void> { return std::make_shared<brevo::GameRoot>(); };
  return true;
}();

}  // namespace
