// Runs inside each program's module, before the program starts: the write
// folder in the browser's own storage, and downloads of saved files.
var lumoStorage = { usable: true, syncing: false, again: false };

// Storage the browser refuses (private mode, quota) leaves the game
// playable: the files then last until the page closes.
function lumoStorageRefused(error) {
  if (!lumoStorage.usable) return;
  lumoStorage.usable = false;
  out('browser storage refused, files written last until the page closes: ' + (error && error.message || error));
}

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  // SDL's per-user folders are under /libsdl.
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('lumo-storage');
  var loaded = false;
  function done(error) {
    if (loaded) return;
    loaded = true;
    if (error) lumoStorageRefused(error);
    removeRunDependency('lumo-storage');
  }
  try {
    FS.syncfs(true, done);
  } catch (error) {
    done(error);
  }
});

// Copies the write folder to the browser's storage; one copy at a time, and
// one more when files changed during it.
Module['lumoKeepWriteFolder'] = function () {
  if (!lumoStorage.usable) return;
  if (lumoStorage.syncing) {
    lumoStorage.again = true;
    return;
  }
  lumoStorage.syncing = true;
  try {
    FS.syncfs(false, function (error) {
      lumoStorage.syncing = false;
      if (error) return lumoStorageRefused(error);
      if (lumoStorage.again) {
        lumoStorage.again = false;
        Module['lumoKeepWriteFolder']();
      }
    });
  } catch (error) {
    lumoStorage.syncing = false;
    lumoStorageRefused(error);
  }
};

Module['lumoOfferDownload'] = function (path) {
  var name = path.split('/').pop();
  var type = /\.png$/.test(name) ? 'image/png' : /\.gif$/.test(name) ? 'image/gif' : 'application/octet-stream';
  var url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: type }));
  var link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
};
