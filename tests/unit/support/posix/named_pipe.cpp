#include "unit/support/named_pipe.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace lumo::testing_support {

NamedPipe::NamedPipe(std::string path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path_);
  guard_ = std::thread([this] { unblockReadersUntilDone(); });
}

NamedPipe::~NamedPipe() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
  guard_.join();
}

void NamedPipe::unblockReadersUntilDone() {
  std::unique_lock lock(mutex_);
  if (changed_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
  // Opening the writing end without a reader fails at once, so keep
  // trying until the test is over.
  while (!changed_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
    int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace lumo::testing_support
