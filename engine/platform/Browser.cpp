#include "engine/platform/Browser.hpp"

#include <cstdio>
#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::Browser {

#ifdef __EMSCRIPTEN__
namespace {

struct Frames {
  std::function<bool()> frame;
  std::function<void()> done;
};

void OneFrame(void* arg) {
  auto* frames = static_cast<Frames*>(arg);
  if (frames->frame()) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<Frames> owned(frames);
  if (owned->done) owned->done();
}

// clang-format off
EM_JS(void, brevo_persist_files, (), {
  const s = Module.brevoPersist || (Module.brevoPersist = { running: false, again: false });
  if (s.running) { s.again = true; return; }
  const pass = () => {
    s.running = true;
    s.again = false;
    FS.syncfs(false, (err) => {
      if (err) console.error('brevo: the saved files could not be stored in the browser: ' + err);
      s.running = false;
      if (s.again) pass();
      else if (Module.onPersisted) Module.onPersisted();
    });
  };
  pass();
});

EM_JS(int, brevo_persisting, (), {
  return Module.brevoPersist && Module.brevoPersist.running ? 1 : 0;
});

// A page opened with "noopener" gives no handle back, so a blocked pop-up cannot be told apart.
EM_JS(int, brevo_open_link, (const char* address), {
  const url = UTF8ToString(address);
  if (url.startsWith('mailto:')) window.location.href = url;
  else window.open(url, '_blank', 'noopener');
  return 1;
});

EM_JS(void, brevo_console, (const char* text), {
  console.log(UTF8ToString(text));
});
// clang-format on

}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
  auto* frames = new Frames{std::move(frame), std::move(done)};
  // 0 frames per second: the browser's animation frame callback paces the loop. No simulated
  // infinite loop: the caller returns normally and keeps nothing on its stack.
  emscripten_set_main_loop_arg(&OneFrame, frames, 0, 0);
}

void PersistFiles() { brevo_persist_files(); }

bool Persisting() { return brevo_persisting() != 0; }

bool OpenLink(const std::string& url) { return brevo_open_link(url.c_str()) != 0; }

void Console(const std::string& line) { brevo_console(line.c_str()); }

#else

void RunFrames(std::function<bool()> frame, std::function<void()> done) {
  while (frame()) {
  }
  if (done) done();
}

void PersistFiles() {}

bool Persisting() { return false; }

bool OpenLink(const std::string&) { return false; }

void Console(const std::string& line) { std::printf("%s\n", line.c_str()); }

#endif

}  // namespace engine::Browser
