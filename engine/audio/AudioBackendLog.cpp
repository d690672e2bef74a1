#include "engine/audio/AudioBackendLog.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"

#if BREVO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

// OpenAL Soft's level for "no log at all".
constexpr const char* OPENAL_NO_LOG = "0";

#if BREVO_HAVE_ALSA
const char* OrEmpty(const char* s) { return s ? s : ""; }

// Written like ALSA's own default handler, so that a line reads the same in the log as on stderr.
void AlsaToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[1024] = {};
  if (fmt) {
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
  }
  if (err != 0) {
    Log::Info("ALSA lib {}:{}:({}) {}: {}", OrEmpty(file), line, OrEmpty(function), text, snd_strerror(err));
  } else {
    Log::Info("ALSA lib {}:{}:({}) {}", OrEmpty(file), line, OrEmpty(function), text);
  }
}

// OpenAL's library destructor can still reach ALSA after the log is gone; ALSA's default handler
// takes over again before that.
void RestoreAlsaHandler() { snd_lib_error_set_handler(nullptr); }
#endif

}  // namespace

void AudioBackendLog::Configure(bool showOpenAlLog) {
  static std::once_flag once;
  std::call_once(once, [showOpenAlLog] {
    if (AudioSystem::LibraryUsed()) Log::Warn("audio: back-end logging configured after OpenAL's first use");
    if (!showOpenAlLog) setenv("ALSOFT_LOGLEVEL", OPENAL_NO_LOG, 0);
#if BREVO_HAVE_ALSA
    Log::Level();  // the log exists before the exit handler below is registered, so it outlives it
    snd_lib_error_set_handler(&AlsaToLog);
    std::atexit(&RestoreAlsaHandler);
#endif
  });
}

}  // namespace engine
