// Input files are read once, whole, and refused beyond their cap before a
// byte is read, so a huge or endless input costs nothing.
#include "lumo_import/input_file.hpp"

#include "lumo_import/import_error.hpp"
#include "support/files.hpp"

namespace lumo_import {

std::string readInput(const std::string& path, size_t maxBytes) {
  lumo::FileRead file = lumo::readFileUpTo(path, maxBytes);
  switch (file.status) {
    case lumo::FileReadStatus::Read: break;
    case lumo::FileReadStatus::Missing: fail(path, "no such file");
    case lumo::FileReadStatus::Refused: fail(path, "not a readable file");
    case lumo::FileReadStatus::TooLarge: fail(path, "larger than the " + std::to_string(maxBytes) + " bytes read");
  }
  if (file.content.empty()) fail(path, "empty file");
  return std::move(file.content);
}

}  // namespace lumo_import
