#include "tests/support/StoreTrouble.hpp"

#include <signal.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brevo::test {

StoreHolder::StoreHolder(const std::string& file, const std::vector<std::string>& statements) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    sqlite3* db = nullptr;
    char ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK ? 1 : 0;
    for (const std::string& sql : statements) {
      if (ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) ok = 0;
    }
    if (write(fds[1], &ok, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(fds[1]);
  char ok = 0;
  holding_ = pid_ > 0 && read(fds[0], &ok, 1) == 1 && ok == 1;
  close(fds[0]);
}

StoreHolder::~StoreHolder() { Release(); }

void StoreHolder::Release() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
  holding_ = false;
}

std::vector<std::string> StoreHolder::Exclusive() {
  return {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "CREATE TABLE IF NOT EXISTS holder(x)", "COMMIT"};
}

WithoutModeOverride::WithoutModeOverride() {
  header_.version = _LINUX_CAPABILITY_VERSION_3;
  if (syscall(SYS_capget, &header_, data_) != 0) return;
  __user_cap_data_struct lowered[2] = {data_[0], data_[1]};
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) lowered[0].effective &= ~(1u << cap);
  active_ = syscall(SYS_capset, &header_, lowered) == 0;
}

WithoutModeOverride::~WithoutModeOverride() {
  if (active_) syscall(SYS_capset, &header_, data_);
}

}  // namespace brevo::test
