#pragma once
// Scenes written as files: "Scenes/<name>" under the assets folder (assets/Scenes/<name>.json),
// in the object-template format, holding a list of root objects. Once registered, LoadScene(name)
// and LoadSceneAsync(name) find them; a background load reads and parses the file and the templates
// it names on the worker thread, and builds the objects on the main thread.
namespace engine {

class SceneManager;

// Call once per engine, after creating it (the app at start-up, tests in their set-up).
void RegisterSceneFiles(SceneManager& scenes);
// The same for the current engine.
void RegisterSceneFiles();

}  // namespace engine
