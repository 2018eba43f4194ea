// The module's page-facing hooks (linked with --post-js, so they see the module's internals).
// The browser tests read the game through them; a player never needs them, and they change
// nothing in the game.

// The state dump (the same JSON the headless runner prints), parsed; null until the game runs.
Module['offrampState'] = function() {
  if (!runtimeInitialized) return null;
  return JSON.parse(UTF8ToString(_offramp_state()));
};

// Where the named object is on the page, in CSS pixels ({x, y}), or null when it is missing,
// hidden or off camera.
Module['offrampLocate'] = function(name) {
  if (!runtimeInitialized) return null;
  var out = _malloc(8);
  var bytes = lengthBytesUTF8(name) + 1;
  var text = _malloc(bytes);
  stringToUTF8(name, text, bytes);
  var found = _offramp_locate(text, out);
  var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
  _free(text);
  _free(out);
  if (!found) return null;
  var box = Module['canvas'].getBoundingClientRect();
  return {'x': box.left + x, 'y': box.top + y};
};

// A point of the reference screen (1080 wide, as tall as the page's shape makes it; origin
// bottom left) on the page, in CSS pixels.
Module['offrampReferenceToPage'] = function(x, y) {
  if (!runtimeInitialized) return null;
  var out = _malloc(8);
  _offramp_reference_to_css(x, y, out);
  var px = HEAPF32[out >> 2], py = HEAPF32[(out >> 2) + 1];
  _free(out);
  var box = Module['canvas'].getBoundingClientRect();
  return {'x': box.left + px, 'y': box.top + py};
};
