// Hot reload: the files loaded by name, looked at by their stamps and loaded
// again when they change.
#include <algorithm>
#include <exception>

#include "lumo/asset_watch_state.hpp"
#include "lumo/loop_state.hpp"

namespace lumo {

AssetWatchState assetWatchState;

namespace {

bool fills(const WatchedAsset& asset, AssetPlace place, int32_t slot) {
  return asset.place == place && asset.slot == slot;
}

// Why a file that is no longer a regular file is not loaded.
const char* absence(FileKind kind) {
  switch (kind) {
    case FileKind::Missing: return "no such file";
    case FileKind::Folder: return "a folder, not a file";
    default: return "not a regular file";
  }
}

// The reason as the load gave it, without the path the reload line names
// already: the surface loader nests its reason under "Unable to load
// surface: <path>", the JSON reading starts with "<path>: ", assertions
// start with a line break.
std::string reasonOf(const std::exception& e, const std::string& path) {
  try {
    std::rethrow_if_nested(e);
  } catch (const std::exception& nested) {
    return reasonOf(nested, path);
  }
  std::string text = e.what();
  if (text.starts_with(path + ": ")) text.erase(0, path.size() + 2);
  size_t start = text.find_first_not_of("\n ");
  text = start == std::string::npos ? std::string() : text.substr(start);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void reload(WatchedAsset& asset, const FileStamp& now) {
  // Kept whatever happens: one line per change, not one per check.
  asset.stamp = now;
  if (now.kind != FileKind::File) {
    output("could not reload: ", asset.path, ": ", absence(now.kind));
    return;
  }
  // A copy: the load must not run from an entry it could move.
  std::function<void()> load = asset.load;
  const std::string path = asset.path;
  try {
    load();
  } catch (const std::exception& e) {
    output("could not reload: ", path, ": ", reasonOf(e, path));
    return;
  }
  output("reloaded: ", path);
}

// Every half second of game time: about twice a second however fast the
// game updates.
int32_t updatesPerCheck() { return std::max(1, loopState.frameRate / 2); }

}  // namespace

void loadWatched(AssetPlace place, int32_t slot, const std::string& path, std::function<void()> load) {
  // Taken before reading: a change while the file is read is seen next time.
  FileStamp stamp = fileStamp(path);
  load();
  forgetWatched(place, slot);
  // Kept in the order of the places, the order a check reloads them in.
  std::vector<WatchedAsset>& assets = assetWatchState.assets;
  auto at = std::find_if(assets.begin(), assets.end(), [&](const WatchedAsset& a) { return a.place > place; });
  assets.insert(at, {place, slot, path, stamp, std::move(load)});
}

void forgetWatched(AssetPlace place, int32_t slot) {
  std::erase_if(assetWatchState.assets, [&](const WatchedAsset& a) { return fills(a, place, slot); });
}

void watchAssets(bool on) {
  assetWatchState.on = on;
  assetWatchState.updatesSinceCheck = 0;
}

void watchAssetsStep() {
  AssetWatchState& w = assetWatchState;
  if (!w.on) return;
  if (++w.updatesSinceCheck < updatesPerCheck()) return;
  w.updatesSinceCheck = 0;
  checkWatchedAssets();
}

void checkWatchedAssets() {
  // By index, so nothing can dangle should a load ever add to the list.
  std::vector<WatchedAsset>& assets = assetWatchState.assets;
  for (size_t i = 0; i < assets.size(); ++i) {
    FileStamp now = fileStamp(assets[i].path);
    if (now != assets[i].stamp) reload(assets[i], now);
  }
}

}  // namespace lumo
