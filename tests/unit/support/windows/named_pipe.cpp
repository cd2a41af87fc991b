// Windows keeps named pipes apart from folders (\\.\pipe\...).
#include "unit/support/named_pipe.hpp"

#include <stdexcept>

namespace lumo::testing_support {

NamedPipe::NamedPipe(std::string path) : path_(std::move(path)) {
  throw std::runtime_error("no named pipe in a folder on Windows: " + path_);
}

NamedPipe::~NamedPipe() = default;

void NamedPipe::unblockReadersUntilDone() {}

}  // namespace lumo::testing_support
