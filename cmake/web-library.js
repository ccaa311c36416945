// Linked into the browser build (cmake/Web.cmake): pulls in the runtime helpers that SDL2's own
// JavaScript calls (it was built from source, so emcc does not know it needs them).
mergeInto(LibraryManager.library, {
  shardlands_runtime_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  shardlands_runtime_helpers: function () {},
});
