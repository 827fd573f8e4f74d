// The data folder (/data) kept in IndexedDB. Before the game starts, every stored file is
// written into the in-memory file system; after every frame in which a file of the folder was
// written, moved or removed, the whole folder as that frame left it is stored in one
// transaction. A transaction is all or nothing and they complete in order, so whatever moment a
// tab is killed at, the next visit finds the folder as it stood after some frame: what a killed
// desktop process leaves on its disk.
// Leaving the page is the one moment a transaction may not get to complete (the page goes away
// under it): what the last frame wrote is then also kept in localStorage, synchronously, and
// the next visit takes it if it is newer than what IndexedDB holds. Every stored folder
// carries a generation for that comparison.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var DIR = '/data';
  var STORE = 'files';
  var GENERATION = ':generation';  // not a name the game gives a file
  var LEFT = 'upmerge-left:' + (Module['upmergeDatabase'] || 'upmerge');
  var state = {dirty: false, written: 0, durable: 0, failed: 0, db: null, error: '',
               generation: 0, fromLeft: false, left: 0};
  Module['upmergeStore'] = state;
  FS.mkdir(DIR);

  function inFolder(path) {
    return typeof path === 'string' && path.indexOf(DIR + '/') === 0;
  }
  function absolute(path) {
    if (typeof path !== 'string') return '';
    return path.charAt(0) === '/' ? path : FS.cwd() + '/' + path;
  }
  // What changes a file reaches the file system through these; each is watched for the folder.
  function track() {
    var touch = function (path) {
      if (inFolder(absolute(path))) state.dirty = true;
    };
    var watch = function (name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        touch(pathOf.apply(null, arguments));
        return original.apply(FS, arguments);
      };
    };
    var first = function (path) { return path; };
    var ofStream = function (stream) { return stream && stream.path; };
    watch('write', ofStream);
    watch('rename', function (from, to) { return inFolder(absolute(from)) ? from : to; });
    watch('unlink', first);
    watch('rmdir', first);
    watch('mkdir', first);
    watch('truncate', function (path) { return typeof path === 'string' ? path : path && path.path; });
    watch('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
    watch('open', function (path, flags) {
      // Opening with O_TRUNC empties the file.
      return typeof flags === 'number' && (flags & 512) ? path : '';
    });
  }
  // Every file under the folder, by its path inside it.
  function files(dir, prefix, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var mode = FS.stat(path).mode;
      if (FS.isDir(mode)) files(path, prefix + name + '/', out);
      else if (FS.isFile(mode)) out[prefix + name] = FS.readFile(path);
    });
    return out;
  }
  function restore(key, bytes) {
    if (key === GENERATION) {
      state.generation = Number(new TextDecoder().decode(bytes)) || 0;
      return;
    }
    var parts = key.split('/');
    for (var i = 1; i < parts.length; ++i) {
      var dir = DIR + '/' + parts.slice(0, i).join('/');
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
    }
    FS.writeFile(DIR + '/' + key, new Uint8Array(bytes));
  }
  function ready(error) {
    if (error) {
      // The game still runs, on a folder that lasts as long as the tab.
      state.error = 'IndexedDB: ' + error + '; progress is kept only until the page closes';
      console.error('upmerge: ' + state.error);
      state.db = null;
    }
    track();
    removeRunDependency('upmerge-data');
  }

  Module['upmergeAfterFrame'] = function () {
    if (!state.dirty || !state.db) return;
    state.dirty = false;
    store(files(DIR, '', {}));
  };

  function store(all) {
    var n = ++state.written;
    var generation = ++state.generation;
    var tx;
    try {
      tx = state.db.transaction(STORE, 'readwrite', {durability: 'strict'});
    } catch (e) {
      state.failed++;
      state.dirty = true;
      return;
    }
    var objects = tx.objectStore(STORE);
    objects.clear();
    Object.keys(all).forEach(function (key) {
      objects.put(all[key], key);
    });
    objects.put(new TextEncoder().encode(String(generation)), GENERATION);
    tx.oncomplete = function () {
      state.durable = n;
      if (state.left && state.left <= generation) {
        localStorage.removeItem(LEFT);
        state.left = 0;
      }
    };
    // Tried again after the next frame, with what the folder holds then.
    tx.onabort = function () {
      state.failed++;
      state.dirty = true;
    };
  }

  function base64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function unbase64(text) {
    var s = atob(text), out = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
    return out;
  }

  // The page is going away: the folder as the last frame left it, unless IndexedDB has it.
  Module['upmergeLeaving'] = function () {
    if (!state.db) return;
    Module['upmergeAfterFrame']();
    if (state.durable === state.written) return;
    var all = files(DIR, '', {}), out = {};
    Object.keys(all).forEach(function (key) {
      out[key] = base64(all[key]);
    });
    try {
      localStorage.setItem(LEFT, JSON.stringify({generation: state.generation, files: out}));
    } catch (e) {
      console.error('upmerge: the last moment before leaving could not be kept: ' + e);
    }
  };

  // What a page left behind in localStorage, when it is newer than IndexedDB's folder.
  function takeLeft() {
    var left;
    try {
      left = JSON.parse(localStorage.getItem(LEFT) || 'null');
    } catch (e) {
      left = null;
    }
    if (!left || !left.files || !(left.generation > state.generation)) {
      if (left) localStorage.removeItem(LEFT);
      return;
    }
    FS.readdir(DIR).forEach(function (name) {
      if (name !== '.' && name !== '..' && FS.isFile(FS.stat(DIR + '/' + name).mode))
        FS.unlink(DIR + '/' + name);
    });
    Object.keys(left.files).forEach(function (key) {
      restore(key, unbase64(left.files[key]));
    });
    state.generation = left.generation - 1;
    state.left = left.generation;
    state.fromLeft = true;
    // Into IndexedDB at once; localStorage lets go once that is done.
    store(files(DIR, '', {}));
  }

  addRunDependency('upmerge-data');
  var request;
  try {
    request = indexedDB.open(Module['upmergeDatabase'] || 'upmerge', 1);
  } catch (e) {
    ready(String(e));
    return;
  }
  request.onupgradeneeded = function () {
    request.result.createObjectStore(STORE);
  };
  request.onerror = function () {
    ready(String(request.error));
  };
  request.onsuccess = function () {
    state.db = request.result;
    var tx = state.db.transaction(STORE, 'readonly');
    var cursor = tx.objectStore(STORE).openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      restore(String(c.key), c.value);
      c.continue();
    };
    tx.oncomplete = function () {
      takeLeft();
      ready('');
    };
    tx.onabort = function () {
      ready(String(tx.error));
    };
  };
});
