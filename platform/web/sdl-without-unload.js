// A JavaScript library linked into the game after Emscripten's own: its SDL
// 1.2 (library_sdl.js) has SDL_Init listen for the window's unload, to turn
// it into SDL_QUIT. The game never reads SDL's events, and a page with an
// unload listener is kept out of the browsers' back/forward cache (and warned
// of as deprecated), so a player who follows a link and comes back would get
// a reloaded game. This takes that one line out of SDL_Init at link time, and
// fails the link if Emscripten's SDL_Init no longer has it.
(function() {
  var line = 'window.addEventListener("unload", SDL.receiveEvent);';
  var source = LibraryManager.library.SDL_Init.toString();
  if (source.indexOf(line) < 0) throw new Error('sdl-without-unload.js: SDL_Init no longer adds ' + line);
  LibraryManager.library.SDL_Init = eval('(' + source.replace(line, '') + ')');
})();
