// Starts the game in this tab: one tab a data folder, the module loaded with the page's
// options, and the page's lifecycle and gestures handed to the app.
// The address's query: ?test (frames advance only through window.upmerge.command, the
// headless driver's JSON lines), seed=N, scene=NAME, reduced-motion, db=NAME (another
// data folder), no-sw (no offline cache).
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var database = params.get('db') || 'upmerge';
  var args = [];
  if (params.has('test')) args.push('--driven');
  if (params.has('reduced-motion')) args.push('--reduced-motion');
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('scene')) args.push('--scene', params.get('scene'));

  // What tests and the budgets read.
  var upmerge = (window.upmerge = {
    started: false, running: false, blocked: false, closed: false, painted: 0,
    firstPaint: null, error: '',
    command: null, pump: null, store: null,
  });

  function say(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  if ('serviceWorker' in navigator && !params.has('no-sw') && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('upmerge: no offline cache: ' + e);
    });

  // Sound may start only after a gesture: the first tap or key resumes the audio context.
  function resumeAudio() {
    var sdl = window.Module && Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running')
      sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, {capture: true, passive: true});
  });

  function lifecycle() {
    document.addEventListener('visibilitychange', function () {
      Module._upmerge_hidden(document.hidden ? 1 : 0);
    });
    // Leaving the page is the app's quit; a page the browser kept and shows again starts anew.
    window.addEventListener('pagehide', function () {
      Module._upmerge_leave();
      Module['upmergeLeaving']();
    });
    window.addEventListener('pageshow', function (e) {
      if (e.persisted) location.reload();
    });
    // The back gesture (and the browser's back button) is the back key: one history entry of
    // our own is always there to be taken back.
    history.pushState({upmerge: true}, '');
    window.addEventListener('popstate', function () {
      history.pushState({upmerge: true}, '');
      Module._upmerge_back();
    });
  }

  function start() {
    upmerge.started = true;
    window.Module = {
      canvas: canvas,
      arguments: args,
      upmergeDatabase: database,
      print: function (t) { console.log(t); },
      printErr: function (t) { console.warn(t); },
      upmergePainted: function (n) {
        upmerge.painted = n;
        if (n === 1) {
          upmerge.firstPaint = performance.now();
          say('');
        }
      },
      upmergeClosed: function () {
        upmerge.running = false;
        upmerge.closed = true;
        say('Upmerge was closed. Reload the page to play again.');
      },
      upmergeFailed: function (message) {
        upmerge.error = message;
        say('Upmerge cannot start: ' + message);
      },
      onRuntimeInitialized: function () {
        upmerge.store = Module['upmergeStore'];
        upmerge.command = function (line) {
          return Module.ccall('upmerge_command', 'string', ['string'], [line]);
        };
        upmerge.pump = function () { Module._upmerge_pump(); };
        lifecycle();
      },
      postRun: [function () {
        upmerge.running = !upmerge.error;
        canvas.focus();
      }],
    };
    var script = document.createElement('script');
    script.src = 'upmerge.js';
    script.onerror = function () { say('Upmerge could not be loaded.'); };
    document.body.appendChild(script);
  }

  // One tab a data folder, as one process a folder on the desktop: a second tab says so and
  // touches nothing until the first one is closed, then starts. The lock goes with the tab,
  // however it ends.
  if (navigator.locks) {
    var name = 'upmerge:' + database;
    var hold = function () {
      start();
      return new Promise(function () {});
    };
    navigator.locks.request(name, {ifAvailable: true}, function (lock) {
      if (lock) return hold();
      upmerge.blocked = true;
      say('Upmerge is already open in another tab or window. It starts here once that one is closed.');
      navigator.locks.request(name, function () {
        upmerge.blocked = false;
        say('Loading…');
        return hold();
      });
      return undefined;
    });
  } else {
    start();
  }
})();
