// Runs inside qzdraw.js before the game: mounts the writable directory /data from IndexedDB (the
// game starts once it is read back) and saves it there again after every change. A save is a
// temporary file renamed into place; each saving of the directory is one IndexedDB transaction,
// so a reload in the middle of it keeps the state of the last saving whole.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('qz-data');

  // A saving that meets a file renamed under it (a save finishing on the worker) fails whole and
  // is simply tried again; only a saving that keeps failing is reported.
  let saving = false;
  let again = false;
  let failures = 0;
  const save = function () {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error && ++failures < 20) {
        again = false;
        setTimeout(save, 50);
        return;
      }
      if (error) {
        console.error('HOST: cannot keep the writable directory in IndexedDB (' + (error.errno || error) + ')');
        if (Module.qzSaveFailed) Module.qzSaveFailed(error);
      }
      failures = 0;
      if (again) { again = false; save(); }
    });
  };
  Module.qzPendingSave = function () { return saving || again || failures > 0; };
  const underData = function (path) { return typeof path === 'string' && path.startsWith('/data/'); };
  // Every change of the directory: a written file closed, a rename, a removal, a new folder.
  const watch = function (name, pathOf) {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      if (underData(pathOf.apply(null, arguments))) setTimeout(save, 0);
      return result;
    };
  };
  Module.qzSaveNow = save;
  // A saving is all or nothing: when a file of its list has gone by the time it is read (renamed
  // by a save that just finished), the saving's transaction is aborted instead of committing the
  // rest, and the saving is tried again; IndexedDB keeps the last whole one meanwhile.
  const keepWhole = function () {
    const db = IDBFS.dbs['/data'];
    if (!db || db.qzWhole) return;
    db.qzWhole = true;
    const transaction = db.transaction;
    db.transaction = function () {
      const made = transaction.apply(db, arguments);
      db.qzLast = made;
      return made;
    };
    const loadLocalEntry = IDBFS.loadLocalEntry;
    IDBFS.loadLocalEntry = function (path, callback) {
      loadLocalEntry(path, function (error, entry) {
        // After the saving's loop has placed its requests (which an aborted transaction would
        // refuse, throwing), before any of them can complete.
        const last = db.qzLast;
        if (error && last) {
          queueMicrotask(function () {
            try { last.abort(); } catch (e) { /* already finished */ }
          });
        }
        callback(error, entry);
      });
    };
  };
  // Watched only once the directory has been read back: reading it makes its files too.
  FS.syncfs(true, function (error) {
    if (error) console.error('HOST: cannot read the saved works back (' + (error.errno || error) + ')');
    keepWhole();
    watch('close', function (stream) { return (stream.flags & 3) !== 0 ? stream.path : null; });
    watch('rename', function (from, to) { return to; });
    watch('unlink', function (path) { return path; });
    watch('rmdir', function (path) { return path; });
    watch('mkdir', function (path) { return path; });
    removeRunDependency('qz-data');
  });
});
