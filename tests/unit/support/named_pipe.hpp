// A named pipe where a reader expects a file. Opening one for reading waits
// for a writer; should the code under test do that, a guard opens the
// writing end after a few seconds, so the read ends with no bytes and the
// test fails on its outcome instead of hanging.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace lumo::testing_support {

// Only where systemFeatures.namedPipes holds; elsewhere construction throws.
class NamedPipe {
 public:
  explicit NamedPipe(std::string path);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const std::string& path() const { return path_; }

 private:
  void unblockReadersUntilDone();

  std::string path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread guard_;
};

}  // namespace lumo::testing_support
