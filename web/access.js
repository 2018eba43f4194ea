// The game beside the canvas for a screen reader and the keyboard, fetched after the menu's
// first frame so it costs the first visit nothing while the game starts. It mirrors what the
// game says about itself (Module.offrampAccess, game/access/board_words.h): the open panel's
// controls as real buttons with their labels, the board as a list of cars in words ("Red car,
// turns left, blocked by 2 cars") with the game's focused car marked, and a live region that
// reads what happened ("Red car left. 12 moves left."). Pressing a button here presses it in
// the game; moving along the car list moves the game's focus with it. The mirror is hidden
// from sight until one of its buttons takes the keyboard's focus, when it shows as a strip at
// the top of the page.
(function () {
  'use strict';
  var M = window.Module;
  if (!M || !M.offrampAccess || document.getElementById('mirror')) return;

  var style = document.createElement('style');
  style.textContent =
    '#mirror{position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
    'clip-path:inset(50%);white-space:nowrap}' +
    '#mirror:focus-within{width:auto;height:auto;clip-path:none;white-space:normal;right:0;' +
    'max-height:40%;overflow:auto;background:#1b2433ee;padding:8px;font-size:16px;z-index:5}' +
    '#mirror button{font:inherit;margin:3px;padding:8px 12px;border-radius:8px;border:0;' +
    'background:#ffcf3a;color:#1b2433}#mirror button:focus{outline:3px solid #fff}' +
    '#mirror ul{list-style:none;margin:4px 0;padding:0}#mirror h2{font-size:18px;margin:2px 0}' +
    '#mirror p{margin:2px 0}';
  document.head.appendChild(style);

  var root = document.createElement('section');
  root.id = 'mirror';
  root.setAttribute('aria-label', 'Offramp');
  var title = document.createElement('h2');
  var controls = document.createElement('div');
  controls.setAttribute('role', 'group');
  controls.setAttribute('aria-label', 'Buttons');
  var cars = document.createElement('ul');
  cars.setAttribute('aria-label', 'Cars');
  var said = document.createElement('div');
  said.setAttribute('role', 'status');
  said.setAttribute('aria-live', 'polite');
  said.setAttribute('aria-relevant', 'additions');
  root.append(title, controls, cars, said);
  document.body.appendChild(root);

  function button(id, label, onFocus) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.dataset.id = id;
    b.addEventListener('click', function () { M.offrampAccessPress(id); refresh(); });
    if (onFocus) b.addEventListener('focus', onFocus);
    return b;
  }

  // Rebuilt only when what it shows changed; the focused entry keeps the focus by its id.
  var shown = '', lastLine = 0, account = 0;
  function refresh() {
    var view = M.offrampAccess();
    if (!view) return;
    var key = JSON.stringify([view.panel, view.title, view.controls, view.cars, view.car]);
    if (key !== shown) {
      shown = key;
      var focused = root.contains(document.activeElement) ? document.activeElement.dataset.id : null;
      title.textContent = view.title || (view.cars.length ? 'Board' : 'Menu');
      controls.replaceChildren.apply(controls, view.controls.map(function (c) {
        return button(c.id, c.label);
      }));
      cars.replaceChildren.apply(cars, view.cars.map(function (c) {
        var li = document.createElement('li');
        var b = button(c.id, c.words, function () { M.offrampAccessFocus(c.id); });
        if (c.id === view.car) b.setAttribute('aria-current', 'true');
        li.appendChild(b);
        return li;
      }));
      if (focused) {
        var again = root.querySelector('button[data-id="' + CSS.escape(focused) + '"]');
        (again || root.querySelector('button') || document.body).focus();
      }
    }
    // Each new line is added (a polite live region reads additions in turn), and only the last
    // few are kept.
    if (view.account !== account) {  // a new scene counts its lines from 1
      account = view.account;
      lastLine = 0;
    }
    view.said.forEach(function (l) {
      if (l.n <= lastLine) return;
      lastLine = l.n;
      var line = document.createElement('p');
      line.textContent = l.text;
      said.appendChild(line);
      while (said.childNodes.length > 3) said.removeChild(said.firstChild);
    });
  }
  refresh();
  setInterval(refresh, 250);
})();
