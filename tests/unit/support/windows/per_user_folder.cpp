// On Windows SDL's per-user folders lie in the AppData shell folder, which
// the current user's registry names; the test points it elsewhere and back.
#include "unit/support/per_user_folder.hpp"

#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "support/files.hpp"

namespace lumo::testing_support {
namespace {

constexpr wchar_t shellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Sets (or with nullopt, removes) the AppData value; `expand` keeps the
// system's own form, which names %USERPROFILE%.
void setAppData(const std::optional<std::string>& path, bool expand) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, shellFolders, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    throw std::runtime_error("cannot open the shell folders key");
  }
  if (path) {
    std::wstring value = utf8Path(*path).wstring();
    RegSetValueExW(key, L"AppData", 0, expand ? REG_EXPAND_SZ : REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  } else {
    RegDeleteValueW(key, L"AppData");
  }
  RegCloseKey(key);
}

std::optional<std::string> appData() {
  wchar_t value[4096] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, shellFolders, L"AppData", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                   nullptr, value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return utf8String(std::filesystem::path(value));
}

}  // namespace

PerUserRoot::PerUserRoot(const std::string& root) : root_(root) {
  saved_[0] = appData();
  setAppData(root, false);
}

PerUserRoot::~PerUserRoot() { setAppData(saved_[0], true); }

std::string PerUserRoot::folder(const std::string& organisation, const std::string& application) const {
  return root_ + "\\" + organisation + "\\" + application + "\\";
}

void PerUserRoot::placeBelow(const std::string& file) { setAppData(file, false); }

std::string programFolder() {
  wchar_t name[MAX_PATH * 4] = {};
  GetModuleFileNameW(nullptr, name, MAX_PATH * 4);
  return utf8String(std::filesystem::path(name).parent_path()) + "\\";
}

}  // namespace lumo::testing_support
