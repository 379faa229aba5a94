/*
 * Shows one horse or foal at a time over a workspace. A lookup starts in GO_Click or lookUp,
 * hupdate turns the ID into a record and fills the chart or sets the indicator, and showdosage
 * reads the ancestor names back from the chart to fill the cells. A foal skips the lookup:
 * showMating writes the chart itself and ends in the same showdosage. m_searchedId and m_record
 * outlive what the chart shows, so shownId and shownHorse check them against the boxes before they
 * answer.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <cmath>
#include <memory>
#include <utility>

#include "app/main_window_controls.h"
#include "breeding/record_reader.h"
#include "breeding/splash_window.h"
#include "dosage/dosage.h"
#include "mating/sub_form.h"
#include "shared/beep.h"
#include "shared/colours.h"
#include "shared/file_error.h"
#include "shared/file_error_dialog.h"
#include "shared/number_text.h"
#include "shared/text_box.h"
#include "workspace/workspace.h"

namespace {

using mainform::setBackground;

// The most of a text from a file that a box lays out: a longer one would hold up the window.
// Names of a normal length are shown whole.
constexpr qsizetype kMaxShown = 1000;

// A text of 1000 characters comes back as it is; one of 1001 becomes its first 1000 and an
// ellipsis.
QString shownText(const QString& text) {
    if (text.size() <= kMaxShown) return text;
    return text.left(kMaxShown) + QChar(0x2026);
}

}  // namespace

MainForm::MainForm(Workspace& workspace, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_workspace(&workspace),
      m_guard(
          idBoxCharRule, [this](const QString& text) { return isdigits(text); }, false) {
    // The order matters: a problem found at start-up is told in a box over this window, and
    // chunkCheck may cut, which needs the cutter set by useCutsOf. The watch starts last, once the
    // chunks have been checked.
    createControls();
    useCutsOf(workspace);
    m_started = startUp();
    if (m_started) {
        chunkCheck();
        m_workspace->watchBreedingFile();
    }
    m_searchID->setFocus();
}

// Deleted in the body, while the members the entry window reaches through its reference to this
// window still exist. Null, when it was never opened, is fine.
MainForm::~MainForm() { delete m_subForm; }

// ---- start-up

bool MainForm::startUp() {
    const ReferenceCheck check = m_workspace->readReferenceFiles();
    // Each problem is told in its own message and then leaves the switch for the false below, so
    // the constructor neither checks chunks nor starts the watch.
    switch (check.problem) {
        case ReferenceProblem::None:
            return true;
        case ReferenceProblem::ChefMissing:
            missingchef();
            break;
        case ReferenceProblem::ChefUnreadable:
            showFileError(check.message);
            break;
        case ReferenceProblem::SireListMissing:
            missingsires();
            break;
        case ReferenceProblem::BreedingMissing:
            missingbreeding();
            break;
    }
    return false;
}

bool MainForm::useWorkspace(Workspace& workspace) {
    // The new folder is read before anything of the old one is touched; a failure can therefore
    // return with the window as it was.
    const ReferenceCheck check = workspace.readReferenceFiles();
    if (!check.ok()) {
        showFileError(check.message);
        return false;
    }
    // Drops every connection from the old workspace to this window, so its cutFailed is no longer
    // shown here. It has to come before m_workspace is replaced, as it needs the old pointer.
    disconnect(m_workspace, nullptr, this, nullptr);
    m_workspace = &workspace;
    useCutsOf(workspace);
    // The entry window completes names from the sire list of the folder in use.
    if (m_subForm) {
        // The path of the sire list is handed over only when the entry window is made, so it can't
        // be switched; HypoMate_Click makes a new one on next use.
        m_subForm->close();
        delete m_subForm;
        m_subForm = nullptr;
    }
    chunkCheck();
    workspace.watchBreedingFile();
    // With the ID at 0 and the record empty, shownId gives 0 and shownHorse nothing until the next
    // lookup.
    m_searchedId = 0;
    m_record = BreedingRecord();
    clear();
    setText2Colour(kPaleYellow);
    setAgeSexColour(kPaleYellow);
    for (int i = 0; i < 45; ++i) setPT(i, QString());
    setSearchIDText(QString());
    emit shownChanged();
    return true;
}

void MainForm::useCutsOf(Workspace& workspace) {
    // splitbreeding works on m_workspace, not on the workspace that calls it, so m_workspace must
    // already point to this one.
    workspace.setCutter([this](const CutSteps& steps) { splitbreeding(steps); });
    connect(&workspace, &Workspace::cutFailed, this, &MainForm::showFileError);
}

void MainForm::showFileError(const QString& text) { showFileErrorBox(this, text); }

void MainForm::missingchef() {
    showFileError(m_workspace->paths().missingFileText(QStringLiteral("ChefTable")));
}
void MainForm::missingsires() {
    showFileError(m_workspace->paths().missingFileText(QStringLiteral("QV_SireList")));
}
void MainForm::missingbreeding() {
    showFileError(m_workspace->paths().missingFileText(QStringLiteral("breeding.txt")));
}

// An empty text means no failure. A failure is told but does not undo the start: m_started stays
// true.
void MainForm::chunkCheck() {
    const QString failure = m_workspace->checkChunks();
    if (!failure.isEmpty()) showFileError(failure);
}

void MainForm::splitbreeding(const CutSteps& steps) {
    m_progressValues.clear();
    SplashWindow splash;
    // valueChanged comes only when the value differs from the one before, so a repeated value is
    // recorded once.
    connect(splash.progressBar(), &QProgressBar::valueChanged, this,
            [this](int value) { m_progressValues.push_back(value); });
    splash.show();
    m_splashShown = true;
    // The cut below runs within this call, so the splash gets its chance to appear first.
    QApplication::processEvents();
    splash.progressBar()->setVisible(true);
    try {
        m_workspace->store().cut(
            m_workspace->currentStamp(), [&](int value) { splash.progressBar()->setValue(value); },
            {}, steps);
    } catch (...) {
        // The splash goes before the failure travels on to whoever asked for the cut.
        splash.close();
        throw;
    }
    splash.close();
}

// ---- the chart and the figures

QPlainTextEdit* MainForm::chartBox(int n) const { return m_chart[static_cast<size_t>(n - 2)]; }

QString MainForm::chartText(int box) const { return m_chartTexts[static_cast<size_t>(box - 2)]; }
// The whole name is kept beside the box, because the dosage lookup, shownHorse and the copy need
// it uncut. box runs from 2 to 9, at index 0 to 7.
void MainForm::setChartText(int box, const QString& text) {
    m_chartTexts[static_cast<size_t>(box - 2)] = text;
    chartBox(box)->setPlainText(shownText(text));
}
void MainForm::setAgeSexText(const QString& text) { m_ageSex->setText(shownText(text)); }
void MainForm::setText2Colour(const QColor& colour) { setBackground(chartBox(2), colour); }
void MainForm::setAgeSexColour(const QColor& colour) { setBackground(m_ageSex, colour); }
void MainForm::setSearchIDText(const QString& text) { m_searchID->setBoxText(text); }
void MainForm::setPT(int index, const QString& text) { pt(index)->setText(text); }

void MainForm::setBusy(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

QPoint MainForm::outerTopLeft() const { return frameGeometry().topLeft(); }

// Leaves the colours, the cells, the ID box, m_searchedId and m_record alone; callers reset those
// they need. The indicator is emptied too, so its text must be read before this call.
void MainForm::clear() {
    for (int n = 2; n <= 9; ++n) {
        setChartText(n, QString());
        if (n == 2) m_ageSex->setText(QString());
    }
    m_indicator->setText(QString());
}

void MainForm::showdosage() {
    // The indicator carries the result of hupdate: this text means no horse was found, and then no
    // figures are worked out.
    if (m_indicator->text() == kIdTooLarge) {
        clear();
        return;
    }
    AncestorNames names;
    for (int k = 0; k < 7; ++k) names[static_cast<size_t>(k)] = chartText(k + 3);
    const DosageGrid grid = dosageGrid(m_workspace->chefTable(), names);
    for (int i = 0; i < 35; ++i) {
        // An empty grid entry leaves its cell untouched, so callers must empty the cells first or
        // figures of the horse before would stay and be counted below.
        if (!grid[static_cast<size_t>(i)].isEmpty()) setPT(i, grid[static_cast<size_t>(i)]);
    }
    // The figures are read from the grid as the window shows it.
    DosageGrid shown;
    for (int i = 0; i < 35; ++i) shown[static_cast<size_t>(i)] = pt(i)->text();
    const DosageFigures figures = dosageFigures(shown);
    // The 45 cells are the grid at 0 to 34 and the ten figures at 35 to 44.
    for (int i = 0; i < 10; ++i) setPT(35 + i, figures[static_cast<size_t>(i)]);
}

// ---- lookup by ID

void MainForm::GO_Click() {
    m_searchedId = static_cast<qint32>(std::nearbyint(textToNumber(m_searchID->text())));
    // Zero stops before anything is cleared, so the chart stays as it was.
    if (m_searchedId == 0) {
        beep();
        return;
    }
    clear();
    for (int i = 0; i < 40; ++i) setPT(i, QString());
    hupdate();
    showdosage();
}

void MainForm::lookUp(qint32 id) {
    // If the box held 5 characters, 12345 would go through GO_Click and 123456 would take the
    // steps below, which do the same without reading the box. Zero and negative IDs go below as
    // well, without a beep.
    if (id > 0 && QString::number(id).size() <= m_searchID->maxLength()) {
        setSearchIDText(QString::number(id));
        GO_Click();
        return;
    }
    setSearchIDText(QString());
    m_searchedId = id;
    clear();
    for (int i = 0; i < 40; ++i) setPT(i, QString());
    hupdate();
    showdosage();
}

void MainForm::hupdate() {
    clear();
    // A breeding file that is still changing is cut first: the lookup reads the new chunks.
    m_workspace->waitUntilSettled();
    setBusy(true);
    bool found = false;
    try {
        found =
            findRecord(m_workspace->store().chunkForLookup(m_searchedId), m_searchedId, m_record);
    } catch (const FileError& e) {
        // The wait cursor is lifted while the message box is open. found stays false, so a file
        // error ends in the same branch as an unknown ID.
        setBusy(false);
        showFileError(e.message());
        setBusy(true);
    }
    if (found) {
        const QString& sex = m_record.sex;
        if (isFemale(sex)) {
            setText2Colour(kFemalePink);
            setAgeSexColour(kFemalePink);
        } else if (isMale(sex)) {
            setText2Colour(kMaleBlue);
            setAgeSexColour(kMaleBlue);
        }
        setChartText(2, m_record.name);
        // Age "5" and sex "m" give " 5yo m". The "yo" keeps this text from ever equalling " New
        // Foal", which shownId relies on.
        setAgeSexText(QStringLiteral(" ") + m_record.age + QStringLiteral("yo ") + sex);
        setChartText(3, m_record.sire);
        setChartText(4, m_record.siresSire);
        setChartText(5, m_record.damSire);
        setChartText(6, m_record.siresSiresSire);
        setChartText(7, m_record.siresDamSire);
        setChartText(8, m_record.damSiresSire);
        setChartText(9, m_record.damsDamSire);
    } else {
        m_indicator->setText(kIdTooLarge);
        setText2Colour(kPaleYellow);
        setAgeSexColour(kPaleYellow);
    }
    setBusy(false);
    // Sent whether or not a horse was found, and before the callers run showdosage: listeners can
    // rely on the chart but not yet on the cells.
    emit shownChanged();
}

// ---- the ID box

void MainForm::searchID_KeyPress(int& code) {
    // code goes in and out: setting it to 0 swallows the key, leaving it lets the key through.
    if (code == 1) {
        m_searchID->selectAllText();
        code = 0;
        return;
    }
    if (code == 8 || code == 3 || code == 22 || code == 24 || code == 26) return;
    if (code == 13) GO_Click();
    const int p = m_searchID->caret();
    // A zero is refused at the very start, so no leading zero can be typed: 0 at caret 0 beeps, 0
    // after a 1 is taken.
    if ((code >= '1' && code <= '9') || (code == '0' && p != 0)) return;
    beep();
    code = 0;
}

void MainForm::searchID_KeyDown(int keyCode) {
    if (keyCode == 35) m_searchID->setCaret(m_searchID->text().length());
    if (keyCode == 36) m_searchID->setCaret(0);
}

void MainForm::searchID_Change() { m_guard.change(*m_searchID, m_lastGood); }

// More than a test: at the first character that is not 0 to 9 it puts the last good text back in
// the box. An empty text passes.
bool MainForm::isdigits(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9') {
            m_searchID->setBoxText(m_lastGood);
            return false;
        }
    }
    return true;
}

// ---- the entry window

void MainForm::HypoMate_Click() {
    if (!m_subForm) m_subForm = new SubForm(*this, m_workspace->paths().sireListFile());
    m_subForm->open();
}

// ---- additions

QAction* MainForm::addMenuAction(const QString& text, const QKeySequence& key,
                                 std::function<void()> handler) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    addAction(action);
    // With this policy Qt builds the right-click menu from the window's own actions, so addAction
    // gives both the menu entry and the working shortcut, in the order added.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

void MainForm::showChartMenu(QMenu* own, const QPoint& globalPos) {
    const std::unique_ptr<QMenu> menu(own);
    // The marks of the horse shown now, as the window's own menu shows them.
    emit menuAboutToShow();
    menu->addSeparator();
    // The actions are only lent to this menu; they belong to the window and survive when the menu
    // is deleted on return.
    menu->addActions(actions());
    menu->exec(globalPos);
}

// showMating leaves m_searchedId as it was, so the text of the age box is what tells a foal from a
// looked-up horse.
qint32 MainForm::shownId() const {
    return m_ageSex->text() == QLatin1String(" New Foal") ? 0 : m_searchedId;
}

void MainForm::showMating(const std::array<QString, 7>& names) {
    // Also empties the indicator, without which showdosage could take an earlier failed lookup for
    // this foal's and stop. Text2 stays empty, as a foal has no name.
    clear();
    setText2Colour(kPaleYellow);
    setAgeSexColour(kPaleYellow);
    setAgeSexText(QStringLiteral(" New Foal"));
    for (int k = 0; k < 7; ++k) setChartText(k + 3, names[static_cast<size_t>(k)]);
    setSearchIDText(QString());
    for (int i = 0; i < 45; ++i) setPT(i, QString());
    showdosage();
    emit shownChanged();
}

void MainForm::openHorse(qint32 id) {
    lookUp(id);
    raise();
    activateWindow();
}

void MainForm::openMating(const std::array<QString, 7>& names) {
    showMating(names);
    raise();
    activateWindow();
}

std::optional<BreedingRecord> MainForm::shownHorse() const {
    // After a lookup that found nothing the chart is empty, and the record is an earlier one.
    const qint32 id = shownId();
    // After finding one horse and then missing on ID 99999, the ID is positive but Text2 is empty
    // and differs from the record's name, so nothing is returned. An empty record name is refused
    // first, since it would match the empty box.
    if (id <= 0 || m_record.name.isEmpty() || chartText(2) != m_record.name) return std::nullopt;
    return m_record;
}

QColor MainForm::horseColour() const { return chartBox(2)->palette().color(QPalette::Base); }

bool MainForm::event(QEvent* event) {
    // The menu shows the marks of the horse shown now.
    if (event->type() == QEvent::ContextMenu) emit menuAboutToShow();
    return QWidget::event(event);
}

PedigreeView MainForm::shownPedigree() const {
    PedigreeView view;
    view.name = chartText(2);
    view.ageSex = ageSex()->text();
    // Not the ID box: it is empty after a lookup of a longer ID.
    if (!view.name.isEmpty() && shownId() > 0) {
        view.id = QString::number(shownId());
        view.sex = m_record.sex;
    }
    // Ancestor names come whole from chartText, while the cells are copied as their boxes show
    // them.
    for (int k = 0; k < 7; ++k) view.ancestors[size_t(k)] = chartText(k + 3);
    for (int i = 0; i < 35; ++i) view.grid[size_t(i)] = pt(i)->text();
    for (int i = 0; i < 10; ++i) view.figures[size_t(i)] = pt(35 + i)->text();
    return view;
}

void MainForm::closeEvent(QCloseEvent* event) {
    // Closing only hides the entry window from use; the object remains until the destructor or a
    // change of folder deletes it.
    if (m_subForm) m_subForm->close();
    event->accept();
}
