#include "mating/sub_form.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <optional>

#include "mating/main_window_access.h"
#include "mating/name_rule.h"
#include "mating/sire_list.h"
#include "shared/colours.h"
#include "shared/file_error.h"
#include "shared/file_error_dialog.h"
#include "shared/text_box.h"
#include "shared/ui_metrics.h"

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kArial = QStringLiteral("Arial");

// Chart boxes that Box(0), Box(1) and Box(2) feed: Sire, Dam-Sire, Dam's Dam-Sire.
constexpr int kChartBoxOf[3] = {3, 5, 9};

// The guard's 16-bit lengths must cover every text a box can hold.
constexpr int kBoxMaxLength = 32000;

// The code of the upper-case form of a character; a character without one keeps its code.
int upperCaseCode(int code) {
    if (code <= 0 || code > 0xFFFF) return code;
    return QChar(static_cast<char16_t>(code)).toUpper().unicode();
}

}  // namespace

SubForm::SubForm(MainWindowAccess& main, QString sireListPath, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_main(main),
      m_sireListPath(std::move(sireListPath)),
      m_guard(nameBoxCharRule, &SubForm::isnamechars, true) {
    setObjectName(QStringLiteral("SubForm"));
    setWindowTitle(QStringLiteral("Enter Lineage"));
    setFixedSize(px(4185), px(1500));
    setFont(uiFont(kArial, 8.25));

    createBoxes();
    createButtons();

    setTabOrder(m_box[0], m_box[1]);
    setTabOrder(m_box[1], m_box[2]);
    setTabOrder(m_box[2], m_submit);
    setTabOrder(m_submit, m_subClear);
}

void SubForm::createBoxes() {
    const char* captions[3] = {"Sire", "Dam-Sire", "Dam's Dam-Sire"};
    const int labelWidths[3] = {615, 855, 1455};
    // Created in the order box, label, so that the buttons made later lie on top.
    for (int i = 0; i < 3; ++i) {
        const int top = 120 + 480 * i;
        auto* box = new TextBox(this);
        box->setObjectName(QStringLiteral("Box_%1").arg(i));
        box->setGeometry(twipsRect(120, top, 2535, 285));
        box->setFont(uiFont(kSansSerif, 8.25));
        box->setMaxLength(kBoxMaxLength);
        box->setFocusPolicy(Qt::StrongFocus);
        box->keyPress = [this, i](int& code) { Box_KeyPress(i, code); };
        box->keyDown = [this, i](int keyCode) { Box_KeyDown(i, keyCode); };
        box->change = [this, i] { Box_Change(i); };
        m_box[static_cast<size_t>(i)] = box;

        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setGeometry(twipsRect(2760, top, labelWidths[i], 255));
        label->setFont(uiFont(kSansSerif, 8.25, true));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_label[static_cast<size_t>(i)] = label;
    }
}

void SubForm::createButtons() {
    // Neither button is a default button: Enter in a name box is the key filter's business.
    m_submit = new QPushButton(QStringLiteral("Submit"), this);
    m_submit->setObjectName(QStringLiteral("Submit"));
    m_submit->setGeometry(twipsRect(3360, 120, 735, 375));
    m_submit->setAutoDefault(false);
    m_submit->setDefault(false);
    connect(m_submit, &QPushButton::clicked, this, &SubForm::Submit_Click);

    m_subClear = new QPushButton(QStringLiteral("Clear"), this);
    m_subClear->setObjectName(QStringLiteral("SubClear"));
    m_subClear->setGeometry(twipsRect(3600, 600, 495, 375));
    m_subClear->setFont(uiFont(kArial, 6.75));
    m_subClear->setAutoDefault(false);
    m_subClear->setDefault(false);
    connect(m_subClear, &QPushButton::clicked, this, &SubForm::SubClear_Click);
}

void SubForm::open() {
    hide();
    show();
    // A window opened for the first time, or again after a close, starts in the sire's box.
    if (!m_loaded) {
        m_loaded = true;
        m_box[0]->setFocus();
    }
    activateWindow();
    // move() places the outer frame of a window; top first, then left.
    const QPoint corner = m_main.outerTopLeft();
    const int top = corner.y() + px(5145);
    const int left = corner.x() + px(3060);
    move(pos().x(), top);
    move(left, top);
}

void SubForm::Submit_Click() {
    m_main.setChartText(2, QString());
    m_main.setText2Colour(kPaleYellow);
    m_main.setAgeSexColour(kPaleYellow);
    m_main.setAgeSexText(QStringLiteral(" New Foal"));
    for (int n : {4, 6, 7, 8}) m_main.setChartText(n, QString());

    for (int i = 0; i < 3; ++i) {
        TextBox* b = box(i);
        if (b->text().isEmpty()) continue;  // the chart keeps the name it holds
        // One space at a time, each a change that the guard sees.
        while (b->text().endsWith(QLatin1Char(' '))) {
            const qsizetype before = b->text().size();
            b->setBoxText(b->text().chopped(1));
            if (b->text().size() >= before) break;  // never loop on a text put back
        }
        m_main.setChartText(kChartBoxOf[i], b->text());
    }

    fillsires();
    m_main.setSearchIDText(QString());
    for (int i = 0; i < 45; ++i) m_main.setPT(i, QString());
    m_main.showdosage();
}

void SubForm::fillsires() {
    setCursor(Qt::WaitCursor);
    m_main.setBusy(true);
    std::optional<QString> error;
    try {
        const CompletedSires sires =
            fillSires(m_sireListPath, m_main.chartText(3), m_main.chartText(5));
        // Submit emptied the four boxes, so a side that was not found writes them empty again.
        m_main.setChartText(4, sires.text4);
        m_main.setChartText(7, sires.text7);
        m_main.setChartText(6, sires.text6);
        m_main.setChartText(8, sires.text8);
    } catch (const FileError& e) {
        error = e.message();
    }
    unsetCursor();
    m_main.setBusy(false);
    // The four boxes stay empty and Submit goes on with the names in the chart.
    if (error) showFileError(*error);
}

void SubForm::showFileError(const QString& text) { showFileErrorBox(this, text); }

void SubForm::SubClear_Click() {
    for (int i = 0; i < 3; ++i) box(i)->setBoxText(QString());
}

void SubForm::Box_KeyPress(int index, int& code) {
    if (code == 1) {
        box(index)->selectAllText();
        code = 0;
        return;
    }
    if (code == 8 || code == 3 || code == 22 || code == 24 || code == 26) return;
    if (code == 13) Submit_Click();
    // The guard, not the key filter, removes what a name may not hold.
    code = upperCaseCode(code);
}

void SubForm::Box_KeyDown(int index, int keyCode) {
    TextBox* b = box(index);
    if (keyCode == 35) b->setCaret(static_cast<int>(b->text().length()));
    if (keyCode == 36) b->setCaret(0);
}

void SubForm::Box_Change(int index) {
    m_guard.change(*box(index), m_lastGood[static_cast<size_t>(index)]);
}

bool SubForm::isnamechars(const QString& text) { return isNameText(text); }

void SubForm::closeEvent(QCloseEvent* event) {
    // Closing empties the boxes as an unload would, without the guard: the last good texts
    // and the guard live on with the window object.
    for (int i = 0; i < 3; ++i) {
        TextBox* b = box(i);
        b->change = [] {};
        b->setText(QString());  // also drops the undo history
        b->change = [this, i] { Box_Change(i); };
    }
    m_loaded = false;
    event->accept();
}
