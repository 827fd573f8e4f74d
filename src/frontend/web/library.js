// Functions of emscripten's own JavaScript library that SDL's audio calls from its JavaScript
// without declaring them (resuming sound at the first gesture; its callback): pulled in as the
// dependencies of one function the app calls at start.
mergeInto(LibraryManager.library, {
  upmerge_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  upmerge_link_sdl_helpers: function () {},
});
