// The page's text entry (see text_entry.h): the input element and its events in a few lines of
// JavaScript (EM_JS), and the field it follows.
#include "platform/backends/web/text_entry.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

#include "platform/backends/web/web_canvas.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/ui_input.h"

namespace offramp::web {

namespace {

// What the player did in the input since the last poll (offramp_entry_poll's bits).
constexpr int kFocused = 1, kChanged = 2, kEntered = 4, kLeft = 8;

// The element, made on first use: invisible over the game's field, shown while it has the
// focus. Its events only set bits and keep the value; the frame reads them (TakeInput), so game
// state changes on the game's own time, as with touches.
// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(void, offramp_entry_place, (float x, float y, float w, float h, float font, int limit,
                                  const char* placeholder), {
    var s = Module['offrampTextEntry'];
    if (!s) {
        var css = document.createElement('style');
        css.textContent =
            '#offramp-text-entry{position:absolute;box-sizing:border-box;margin:0;opacity:0;' +
            'border:3px solid #3f8cf2;border-radius:10px;background:#fff;color:#1f2433;' +
            'outline:none;font-family:inherit;z-index:2}' +
            '#offramp-text-entry:focus{opacity:1}';
        document.head.appendChild(css);
        var el = document.createElement('input');
        el.id = 'offramp-text-entry';
        el.type = 'text';
        el.setAttribute('autocomplete', 'off');
        el.setAttribute('autocorrect', 'off');
        el.setAttribute('spellcheck', 'false');
        el.setAttribute('enterkeyhint', 'done');
        s = Module['offrampTextEntry'] = {el: el, bits: 0};
        el.addEventListener('focus', function() { s.bits |= 1; });
        el.addEventListener('input', function() { s.bits |= 2; });
        el.addEventListener('keydown', function(e) {
            if (e.key === 'Enter' && !e.isComposing) {
                e.preventDefault();
                s.bits |= 4;
            }
        });
        el.addEventListener('blur', function() { s.bits |= 8; });
        var canvas = Module['canvas'];
        (canvas && canvas.parentNode ? canvas.parentNode : document.body).appendChild(el);
    }
    var el = s.el;
    var canvas = Module['canvas'];
    var left = canvas ? canvas.offsetLeft : 0, top = canvas ? canvas.offsetTop : 0;
    el.style.left = (left + x) + 'px';
    el.style.top = (top + y) + 'px';
    el.style.width = w + 'px';
    el.style.height = h + 'px';
    el.style.fontSize = font + 'px';
    el.style.padding = '0 ' + (font * 0.5) + 'px';
    if (limit > 0) el.maxLength = limit; else el.removeAttribute('maxlength');
    el.placeholder = UTF8ToString(placeholder);
    el.setAttribute('aria-label', el.placeholder || 'Text');
    el.style.display = 'block';
});
// clang-format on

// clang-format off
EM_JS(void, offramp_entry_hide, (), {
    var s = Module['offrampTextEntry'];
    if (!s) return;
    if (document.activeElement === s.el) s.el.blur();
    s.el.style.display = 'none';
    s.bits = 0;
});
// clang-format on

// clang-format off
EM_JS(void, offramp_entry_set_value, (const char* text), {
    var s = Module['offrampTextEntry'];
    if (s) s.el.value = UTF8ToString(text);
});
// clang-format on

// clang-format off
EM_JS(int, offramp_entry_has_focus, (), {
    var s = Module['offrampTextEntry'];
    return s && document.activeElement === s.el ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, offramp_entry_set_focus, (int on), {
    var s = Module['offrampTextEntry'];
    if (!s) return;
    if (on) {
        s.el.focus({preventScroll: true});
        s.el.select();  // typing replaces what the game put there ("Error")
    } else {
        s.el.blur();
    }
    s.bits &= ~(1 | 8);  // the game asked for this; it is no news to the game
});
// clang-format on

// The bits since the last poll; the value (malloc'd UTF-8 the caller frees) in `valueOut`.
// clang-format off
EM_JS(int, offramp_entry_poll, (char** valueOut), {
    var s = Module['offrampTextEntry'];
    HEAP32[valueOut >> 2] = 0;
    if (!s) return 0;
    var bits = s.bits;
    s.bits = 0;
    if (bits) {
        var v = s.el.value;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        HEAP32[valueOut >> 2] = p;
    }
    return bits;
});
// clang-format on

// The field the player can type into: the focused one, else the topmost shown, interactable
// field that a press at its centre reaches (a panel over it hides it).
InputField* TypableField() {
    if (InputField* f = UIInput::Focused()) return f->GetComponent<UIRect>() ? f : nullptr;
    std::vector<GameObject*> order = UIInput::DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* f = (*it)->GetComponent<InputField>();
        if (!f || !f->isActiveAndEnabled() || !f->interactable) continue;
        UIRect::Box b = (*it)->GetComponent<UIRect>()->ScreenBox();
        if (UIInput::PressTargetAt({b.x + b.w * 0.5f, b.y + b.h * 0.5f}) == *it) return f;
    }
    return nullptr;
}

}  // namespace

void TextEntry::TakeInput() {
    char* value = nullptr;
    const int bits = offramp_entry_poll(&value);
    std::string text = value ? value : "";
    std::free(value);
    InputField* field = field_.get();
    if (!bits || !field) return;
    if (bits & kFocused) UIInput::Focus(field);
    if (UIInput::Focused() != field) return;
    if (bits & kChanged) {
        shown_ = UIInput::ReplaceText(text);
        if (shown_ != text) offramp_entry_set_value(shown_.c_str());  // the limit cut it
    }
    if (bits & kEntered) {
        UIInput::Submit();
        offramp_entry_set_focus(0);  // "Done" closes a phone's keyboard
    } else if (bits & kLeft) {
        UIInput::EndEdit();
    }
}

void TextEntry::Follow(const Canvas& canvas) {
    InputField* field = TypableField();
    if (!field) {
        if (field_) offramp_entry_hide();
        field_ = {};
        placed_[0] = -1;
        return;
    }
    // Its box in CSS pixels from the canvas's top left (reference y grows upwards).
    UIRect::Box b = field->GetComponent<UIRect>()->ScreenBox();
    const Vec2 topLeft = canvas.FromReference({b.x, b.y + b.h});
    const Vec2 bottomRight = canvas.FromReference({b.x + b.w, b.y});
    const float box[4] = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                          bottomRight.y - topLeft.y};
    bool moved = field != field_.get();
    for (int i = 0; i < 4; ++i) moved = moved || std::fabs(box[i] - placed_[i]) > 0.5f;
    if (moved) {
        // The renderer's text size in the field: half its height, at most 56 reference pixels.
        const float scale = b.h > 0 ? box[3] / b.h : 1;
        const float font = std::fmin(b.h * 0.5f, 56.0f) * scale;
        offramp_entry_place(box[0], box[1], box[2], box[3], font, field->characterLimit,
                            field->placeholder.c_str());
        for (int i = 0; i < 4; ++i) placed_[i] = box[i];
    }
    if (field != field_.get() || field->text != shown_) {
        shown_ = field->text;
        offramp_entry_set_value(shown_.c_str());
    }
    field_ = field;
    const bool editing = UIInput::Focused() == field;
    if (editing != (offramp_entry_has_focus() != 0)) offramp_entry_set_focus(editing ? 1 : 0);
}

}  // namespace offramp::web
