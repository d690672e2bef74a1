#pragma once
// OpenAL Soft and the ALSA library beneath it write their own diagnostics straight to stderr. On a
// machine without a sound card that is a screenful at every start: ALSA's complaints while OpenAL
// opens the default device, then OpenAL's own error line. Configure takes ALSA's messages into the
// engine log at the information level, so the console level decides whether they show and the log
// file keeps them; OpenAL's own log has no such hook and is switched off unless asked for.
namespace engine {

class AudioBackendLog {
 public:
  // Call once at start-up, before other threads run (it may set an environment variable) and
  // before the first use of audio (OpenAL reads its settings then). An ALSOFT_LOGLEVEL set by the
  // user always wins over showOpenAlLog.
  static void Configure(bool showOpenAlLog);
};

}  // namespace engine
