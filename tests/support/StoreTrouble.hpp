#pragma once
// Real trouble for a store file, for tests that run as root, whom file modes do not stop:
// another process holding SQLite's locks on the file, and the capability that lets root ignore
// file modes dropped for the calling thread (the store's I/O runs on the test's thread).
#include <linux/capability.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace brevo::test {

// Another process with the store open through SQLite itself, holding what its statements took
// until Release(): {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", <a write>, "COMMIT"} keeps
// even readers out; {"BEGIN IMMEDIATE", <a write>} keeps out writers only.
class StoreHolder {
 public:
  StoreHolder(const std::string& file, const std::vector<std::string>& statements);
  ~StoreHolder();
  StoreHolder(const StoreHolder&) = delete;
  StoreHolder& operator=(const StoreHolder&) = delete;
  // Every statement ran and the process holds the lock.
  bool holding() const { return holding_; }
  void Release();

  // The statements that keep even readers out.
  static std::vector<std::string> Exclusive();

 private:
  pid_t pid_ = 0;
  bool holding_ = false;
};

// Root without CAP_DAC_OVERRIDE (and the capabilities next to it) on this thread, so that a
// write-protected file is one; the capabilities come back with the object.
class WithoutModeOverride {
 public:
  WithoutModeOverride();
  ~WithoutModeOverride();
  WithoutModeOverride(const WithoutModeOverride&) = delete;
  WithoutModeOverride& operator=(const WithoutModeOverride&) = delete;
  bool active() const { return active_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct data_[2]{};
  bool active_ = false;
};

}  // namespace brevo::test
