// The module's page-facing hooks (linked with --post-js, so they see the module's internals).
// The browser tests read the game through most of them, which change nothing in the game; the
// screen-reader mirror (web/access.js) reads and presses through the offrampAccess ones.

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

// The game in words for the screen-reader mirror (game/access/board_words.h), parsed; null
// until the game runs.
Module['offrampAccess'] = function() {
  if (!runtimeInitialized) return null;
  return JSON.parse(UTF8ToString(_offramp_access()));
};

function offrampWithText(text, call) {
  var bytes = lengthBytesUTF8(text) + 1;
  var p = _malloc(bytes);
  stringToUTF8(text, p, bytes);
  var result = call(p);
  _free(p);
  return result;
}

// Presses the listed control or taps the listed car; false when it is no longer in reach.
Module['offrampAccessPress'] = function(id) {
  if (!runtimeInitialized) return false;
  return offrampWithText(id, _offramp_access_press) === 1;
};

// Moves the game's focus to the listed car, as the screen reader's focus moves down the list.
Module['offrampAccessFocus'] = function(id) {
  if (!runtimeInitialized) return false;
  return offrampWithText(id, _offramp_access_focus) === 1;
};
