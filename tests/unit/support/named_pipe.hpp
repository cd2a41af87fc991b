// A named pipe where a reader expects a file. Opening one for reading waits
// for a writer; should the code under test do that, a guard opens the
// writing end after a few seconds, so the read ends with no bytes and the
// test fails on its outcome instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace lumo::testing_support {

class NamedPipe {
 public:
  explicit NamedPipe(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path_);
    guard_ = std::thread([this] { unblockReadersUntilDone(); });
  }
  ~NamedPipe() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    guard_.join();
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const std::string& path() const { return path_; }

 private:
  void unblockReadersUntilDone() {
    std::unique_lock lock(mutex_);
    if (changed_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
    // Opening the writing end without a reader fails at once, so keep
    // trying until the test is over.
    while (!changed_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
      int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread guard_;
};

}  // namespace lumo::testing_support
