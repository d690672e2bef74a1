#pragma once
// Whether work can be handed to a second thread. A web page build has none: there a worker would
// never start, and whoever waited for it would hang the page, so such work is done in place.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool WORKER_THREADS = false;
#else
inline constexpr bool WORKER_THREADS = true;
#endif

}  // namespace engine
