#include "shared/text_box.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

constexpr int kEnter = 13;

// The classic character code of a key, or -1 for a key that has none (arrows, Delete, Home,
// End, function keys, Tab, Esc). Control keys are read from key and modifiers, not from the
// text: under X11 Ctrl+V carries "\x16", a synthesized one "v".
int classicCode(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool altOrMeta = modifiers & (Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return -1;
        case Qt::Key_Backspace:
            return ctrl ? 127 : 8;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnter;
        default:
            break;
    }
    if (ctrl && !altOrMeta) return key >= Qt::Key_A && key <= Qt::Key_Z ? key - Qt::Key_A + 1 : -1;
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).isPrint()) return text.at(0).unicode();
    return -1;
}

// A key event that makes QLineEdit do what the classic code stands for, keeping the native
// details of the key that was pressed.
QKeyEvent eventForCode(int code, const QKeyEvent& pressed) {
    int key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (code == 8) {
        key = Qt::Key_Backspace;
    } else if (code == kEnter) {
        key = Qt::Key_Return;
    } else if (code >= 1 && code <= 26) {
        key = Qt::Key_A + code - 1;
        modifiers = Qt::ControlModifier;
    } else if (code >= 32) {
        // Qt names Latin-1 keys by their upper-case character.
        const char16_t upper = QChar(code).toUpper().unicode();
        if (code < 256 && upper < 256) key = upper;
        modifiers = pressed.modifiers() & (Qt::ShiftModifier | Qt::KeypadModifier);
    }
    return QKeyEvent(pressed.type(), key, modifiers, pressed.nativeScanCode(),
                     pressed.nativeVirtualKey(), pressed.nativeModifiers(), QString(QChar(code)),
                     pressed.isAutoRepeat(), pressed.count());
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit emits textChanged with the caret already after a user's edit.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (change) change();
    });
}

void TextBox::setBoxText(const QString& text) {
    const QString cut = text.left(maxLength());
    if (cut == this->text()) {
        // QLineEdit would emit nothing, and setText would also clear the undo history.
        if (change) change();
        return;
    }
    setText(cut);  // emits textChanged once, which runs change()
}

int TextBox::caret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setCaret(int position) {
    // QLineEdit ignores a position past the end; moving the cursor also drops the selection.
    setCursorPosition(std::clamp(position, 0, static_cast<int>(text().size())));
}

void TextBox::selectAllText() { setSelection(0, static_cast<int>(text().size())); }

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (keyDown) {
        if (event->key() == Qt::Key_End) keyDown(35);
        if (event->key() == Qt::Key_Home) keyDown(36);
    }
    const int pressed = classicCode(*event);
    if (pressed < 0 || !keyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int code = pressed;
    keyPress(code);
    if (code <= 0 || code > 0xFFFF) {
        event->accept();  // discarded: not even the window sees it
        return;
    }
    if (code == pressed) {
        QLineEdit::keyPressEvent(event);
    } else {
        QKeyEvent changed = eventForCode(code, *event);
        QLineEdit::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
    }
    // The handler has acted on Enter; a dialog's default button must not act on it again.
    if (code == kEnter) event->accept();
}
