#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

int main() {
  engine::Engine engine;
  engine::Log::Info("brevo starting");
  for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
  return 0;
}
