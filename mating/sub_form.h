#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "shared/edit_guard.h"

class MainWindowAccess;
class QLabel;
class QPushButton;
class TextBox;

// The lineage entry window "Enter Lineage": three name boxes for a hypothetical foal's sire,
// dam-sire and dam's dam-sire, Submit and Clear. One instance lives from its first opening to
// the end of the program.
class SubForm : public QWidget {
    Q_OBJECT
public:
    // sireListPath: the sire list that Submit completes the grand-sires from.
    SubForm(MainWindowAccess& main, QString sireListPath, QWidget* parent = nullptr);

    // Places the window 3060 twips right of and 5145 twips below the main window's outer corner
    // and shows it in front (hide, then show).
    void open();

    TextBox* box(int index) const { return m_box[static_cast<size_t>(index)]; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* clearButton() const { return m_subClear; }
    const QString& lastGoodText(int index) const { return m_lastGood[static_cast<size_t>(index)]; }
    const EditGuard<qint16>& guard() const { return m_guard; }

    void Submit_Click();
    void SubClear_Click();
    void Box_KeyPress(int index, int& code);
    void Box_KeyDown(int index, int keyCode);
    void Box_Change(int index);

    // True when every character is a space, apostrophe, parenthesis, hyphen, full stop or A-Z.
    static bool isnamechars(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createBoxes();
    void createButtons();
    void fillsires();
    void showFileError(const QString& text);

    MainWindowAccess& m_main;
    QString m_sireListPath;
    bool m_loaded = false;  // false before the first opening and after each close
    std::array<TextBox*, 3> m_box{};
    std::array<QLabel*, 3> m_label{};
    QPushButton* m_submit = nullptr;
    QPushButton* m_subClear = nullptr;
    std::array<QString, 4> m_lastGood;  // element 3 is never used
    EditGuard<qint16> m_guard;
};
