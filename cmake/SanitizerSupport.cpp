// Linked into the game and every test program in sanitizer builds (brevo_link_sanitizer_support).
// Mesa's software GL driver keeps a little memory from its shader compiler until the process ends,
// and unloads itself when a context closes, which leaves LeakSanitizer with nameless frames. The driver is pinned in memory so its leaks keep their module name, and leaks
// that happened inside it are not reported. Our own leaks are still reported.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  // libdbus: SDL asks the session bus about screen savers under X and the bus keeps its buffer.
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libdbus-1.so\n";
}

namespace {
__attribute__((constructor)) void PinGlDriver() {
  for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0"}) {
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  }
}
}  // namespace
#endif
