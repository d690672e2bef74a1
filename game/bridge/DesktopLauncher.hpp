#pragma once
// Opens e-mail drafts and web pages on the desktop through xdg-open. The program is started with
// an argument vector, never through a shell, so no text from the game is ever read as a command.
// The start itself is injectable: tests record the argument vector instead of starting anything.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brevo {

// Starts argv[0] (searched on PATH) with the given arguments; true when it was started.
using ProcessLauncher = std::function<bool(const std::vector<std::string>& argv)>;

class DesktopLauncher {
 public:
  static constexpr const char* OPENER = "xdg-open";

  // Without a launcher nothing is started: the request is only logged.
  explicit DesktopLauncher(ProcessLauncher launcher = {}) : launcher_(std::move(launcher)) {}

  bool OpenUrl(const std::string& url);
  bool SendEmail(const std::string& address, const std::string& subject, const std::string& body);

  // "mailto:" + address + "?subject=" + subject + "&body=" + body, each percent-encoded as UTF-8
  // bytes (the address keeps its "@").
  static std::string MailtoUrl(std::string_view address, std::string_view subject, std::string_view body);
  // Every byte except A-Z a-z 0-9 - . _ ~ and those in `keep` becomes %XX.
  static std::string PercentEncode(std::string_view text, std::string_view keep = "");

  // The real launcher: posix_spawnp, the child reaped in the background so that none is left
  // behind as a zombie.
  static bool SpawnDetached(const std::vector<std::string>& argv);

 private:
  ProcessLauncher launcher_;
};

}  // namespace brevo
