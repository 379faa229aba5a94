#pragma once

#include <QLineEdit>
#include <functional>

// A one-line box with the classic text box notifications:
// 1. keyDown(code) sees End (35) and Home (36) before the box acts; keyPress(code) sees the
//    classic character code of every character key (Ctrl+A 1, Ctrl+C 3, Backspace 8, Enter 13,
//    Ctrl+V 22, Ctrl+X 24, Ctrl+Z 26, printable characters their Latin-1 code) before the box
//    acts; it may change the code (the box then inserts that character) or set it to 0 (the key
//    is discarded).
// 2. change() runs after every change of the text, by the user or by code, with the caret
//    already after the edit.
// 3. setBoxText() runs change() at once, before it returns, also when the text is unchanged.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    std::function<void(int& code)> keyPress;
    std::function<void(int keyCode)> keyDown;
    std::function<void()> change;

    // Sets the text from code (cut to maxLength) and runs change() once, nested.
    void setBoxText(const QString& text);

    // The caret position (selection start) and selection length, as the guard sees them.
    int caret() const;
    void setCaret(int position);  // leaves nothing selected
    void selectAllText();         // caret 0, selection the whole text

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
