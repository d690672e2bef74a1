#include "game/bridge/DesktopLauncher.hpp"

#include "engine/core/Log.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace brevo {

bool DesktopLauncher::OpenUrl(const std::string& url) {
  const std::vector<std::string> argv{OPENER, url};
  if (!launcher_) {
    engine::Log::Info("DesktopSdk external programs are off, not opening: {}", url);
    return false;
  }
  if (!launcher_(argv)) {
    engine::Log::Warn("DesktopSdk could not start {} for {}", OPENER, url);
    return false;
  }
  return true;
}

bool DesktopLauncher::SendEmail(const std::string& address, const std::string& subject, const std::string& body) {
  return OpenUrl(MailtoUrl(address, subject, body));
}

std::string DesktopLauncher::MailtoUrl(std::string_view address, std::string_view subject, std::string_view body) {
  return "mailto:" + PercentEncode(address, "@") + "?subject=" + PercentEncode(subject) +
         "&body=" + PercentEncode(body);
}

std::string DesktopLauncher::PercentEncode(std::string_view text, std::string_view keep) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                            b == '.' || b == '_' || b == '~';
    if (unreserved || (b != 0 && keep.find(c) != std::string_view::npos)) {
      out += c;
    } else {
      out += '%';
      out += HEX[b >> 4];
      out += HEX[b & 0x0F];
    }
  }
  return out;
}

bool DesktopLauncher::SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> cargv;
  cargv.reserve(argv.size() + 1);
  for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ);
  if (rc != 0) {
    engine::Log::Warn("cannot start {}: {}", argv[0], std::strerror(rc));
    return false;
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace brevo
