#include "app/sim/SimRunner.hpp"

#include "app/sim/SimInputs.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace brevo::app::sim {

namespace {

// A line this long is no level line; keeping all of it would only grow the buffer.
constexpr std::size_t MAX_LINE = 64 * 1024;
constexpr std::size_t SHOWN_LINE = 80;

struct Child {
  std::size_t index = 0;
  pid_t pid = -1;
  int out = -1;
  std::string pending;
  bool overlong = false;
  RunOutcome outcome;
  int expected = 0;  // the next level the session must print
};

std::string Shown(const std::string& line) {
  return line.size() <= SHOWN_LINE ? line : line.substr(0, SHOWN_LINE) + "...";
}

bool Start(const RunSpec& spec, Child& child) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    child.outcome.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, spec.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<char*> argv;
  for (const std::string& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int rc = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    child.outcome.failure = "cannot start " + spec.argv[0] + ": " + std::strerror(rc);
    return false;
  }
  child.out = pipeFds[0];
  return true;
}

void Fail(Child& child, const std::string& why) {
  if (child.outcome.failure.empty()) child.outcome.failure = why;
}

void TakeLine(Child& child, const std::string& text, int lastLevel) {
  if (text.empty()) return;
  std::string why;
  auto line = ParseLevelLine(text, &why);
  if (!line) {
    Fail(child, "malformed line (" + why + "): " + Shown(text));
    return;
  }
  if (line->level != child.expected || child.expected > lastLevel) {
    Fail(child, "level " + std::to_string(line->level) + " where level " + std::to_string(child.expected) +
                    " was due");
    return;
  }
  ++child.expected;
  child.outcome.lines.push_back(std::move(*line));
}

// Reads what the child printed; false once its output is closed.
bool Drain(Child& child, int lastLevel, int& levelsDone, const RunEvents& events) {
  char buf[4096];
  const ssize_t n = read(child.out, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    if (!child.pending.empty() && !child.overlong) TakeLine(child, child.pending, lastLevel);
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) {
    if (buf[i] != '\n') {
      if (child.pending.size() < MAX_LINE) {
        child.pending.push_back(buf[i]);
      } else if (!child.overlong) {
        child.overlong = true;
        Fail(child, "malformed line (longer than " + std::to_string(MAX_LINE) + " bytes): " + Shown(child.pending));
      }
      continue;
    }
    const std::size_t before = child.outcome.lines.size();
    if (!child.overlong) TakeLine(child, child.pending, lastLevel);
    child.pending.clear();
    child.overlong = false;
    if (child.outcome.lines.size() > before) {
      ++levelsDone;
      if (events.level) events.level(levelsDone);
    }
  }
  return true;
}

void Reap(Child& child, int firstLevel, int lastLevel) {
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    // A crash says more than a line it left unfinished.
    child.outcome.failure.clear();
    Fail(child, "crashed (signal " + std::to_string(sig) + (name ? std::string(", ") + name : "") + ")");
    return;
  }
  child.outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // 1 only says that a level was lost, which the lines tell.
  if (child.outcome.exitCode != 0 && child.outcome.exitCode != 1) {
    Fail(child, "exited with code " + std::to_string(child.outcome.exitCode));
  }
  const int levels = lastLevel - firstLevel + 1;
  if (static_cast<int>(child.outcome.lines.size()) != levels) {
    Fail(child, "printed " + std::to_string(child.outcome.lines.size()) + " of " + std::to_string(levels) +
                    " level lines");
  }
}

}  // namespace

std::vector<RunOutcome> RunSessions(const std::vector<RunSpec>& specs, int jobs, int firstLevel, int lastLevel,
                                    const RunEvents& events) {
  std::vector<RunOutcome> outcomes(specs.size());
  std::vector<Child> running;
  std::size_t next = 0;
  int finished = 0;
  int levelsDone = 0;
  auto done = [&](Child& child) {
    outcomes[child.index] = std::move(child.outcome);
    ++finished;
    if (events.runDone) events.runDone(outcomes[child.index], finished);
  };
  while (next < specs.size() || !running.empty()) {
    while (next < specs.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
      Child child;
      child.index = next;
      child.expected = firstLevel;
      child.outcome.seed = specs[next].seed;
      ++next;
      if (Start(specs[child.index], child)) {
        running.push_back(std::move(child));
      } else {
        done(child);
      }
    }
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const Child& c : running) fds.push_back({c.out, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = running.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      Child& child = running[i];
      if (Drain(child, lastLevel, levelsDone, events)) continue;
      close(child.out);
      Reap(child, firstLevel, lastLevel);
      done(child);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return outcomes;
}

}  // namespace brevo::app::sim
