#pragma once
// The game's composition root. Everything that lives as long as the game is made here, in the
// order written in GameRoot.cpp, and taken down in the reverse order:
//
//   engine::Engine engine;   // the engine first: scenes, frame clock, services
//   GameRoot root;           // engine services in the order their systems run, then the managers,
//                            // lowest library first, then the links between the libraries
//   ...frames...
//   // ~GameRoot: the scenes' objects go while every manager is still there, then the managers
//   // from the last made to the first; ~Engine then ends the engine services.
//
// Nothing else makes a manager: PersistentSingleton::Instance() only finds them. A program or a
// test has exactly one root per engine, made after the engine and gone before it.
#include "engine/core/Object.hpp"

#include <vector>

namespace engine {
class GameObject;
}

namespace brevo {

class GameRoot {
 public:
  GameRoot();
  ~GameRoot();
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

 private:
  template <class T>
  void Make();
  void DestroyScenes();

  // The managers' objects, in the order they were made.
  std::vector<engine::Handle<engine::GameObject>> managers_;
};

}  // namespace brevo
