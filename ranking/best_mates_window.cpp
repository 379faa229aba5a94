/*
 * Ranks stallions for a mare, or mares for a stallion, and shows the result in a table with a
 * plot. Each way in (an ID, a sire list name, a daughter to be) first records its subject, which
 * refresh repeats later, then looks the horse up and ends in showRanking, or in showEmpty with the
 * reason. A ranking of stallions also keeps the mare, the stallions' records and a daughter
 * counter; from these come the daughters' figures and a second window of the same class that ranks
 * mates for such a daughter.
 */
#include "ranking/best_mates_window.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <limits>

#include "breeding/record_reader.h"
#include "mating/sire_stallions.h"
#include "ranking/best_mates_view.h"
#include "ranking/column_fitter.h"
#include "ranking/daughters.h"
#include "ranking/dosage_plot.h"
#include "ranking/rank_subject.h"
#include "ranking/ranking_model.h"
#include "ranking/sire_name_text_box.h"
#include "shared/added_window.h"
#include "shared/busy_cursor.h"
#include "shared/byte_order_mark.h"
#include "shared/row_table_panel.h"

BestMatesWindow::BestMatesWindow(CandidateKind candidates, const ChefTable& table, DataPaths paths,
                                 std::shared_ptr<StudBookShelf> books,
                                 std::shared_ptr<SireListShelf> sires, QWidget* parent,
                                 const QString& objectName)
    : QWidget(parent, Qt::Window),
      m_candidates(candidates),
      m_chefTable(table),
      m_paths(paths),
      m_books(std::move(books)),
      m_sires(std::move(sires)) {
    const bool stallions = candidates == CandidateKind::Stallion;
    setObjectName(!objectName.isEmpty() ? objectName
                  : stallions           ? QStringLiteral("BestMates")
                                        : QStringLiteral("BestMares"));
    setWindowTitle(stallions ? tr("Best mates") : tr("Best mares"));
    m_model = new RankingModel(candidates, this);

    // The order of these calls matters. The create methods add to this layout, createTable asks
    // m_filters about the daughters' columns, and createButtons takes its buttons from the panel
    // createTable made. The settings are restored after that, because the filter callbacks use
    // m_rows and m_plot.
    new QVBoxLayout(this);
    createEntry();
    createFilters();
    createTable();
    createButtons();
    m_filters->restoreSettings();
    resize(1180, 660);
    if (!stallions) loadSireList();
    makeAddedWindow(this);
}

BestMatesWindow::~BestMatesWindow() = default;

void BestMatesWindow::createEntry() {
    const bool stallions = m_candidates == CandidateKind::Stallion;
    auto* row = new QHBoxLayout;
    auto* idLabel = new QLabel(stallions ? tr("Mare &ID:") : tr("Stallion &ID:"), this);
    m_idBox = new QLineEdit(this);
    m_idBox->setObjectName(QStringLiteral("idBox"));
    // QLineEdit sends returnPressed only for text its validator accepts, so toInt gets a number
    // from 1 to 2147483647 and cannot overflow.
    m_idBox->setValidator(new QIntValidator(1, std::numeric_limits<qint32>::max(), m_idBox));
    m_idBox->setMaximumWidth(90);
    idLabel->setBuddy(m_idBox);
    connect(m_idBox, &QLineEdit::returnPressed, this,
            [this] { rankForId(m_idBox->text().toInt()); });
    row->addWidget(idLabel);
    row->addWidget(m_idBox);
    // Only the window of mares has the name box; loadSireList tests m_sireNameBox for that reason.
    if (!stallions) {
        auto* nameLabel = new QLabel(tr("or sire list &name:"), this);
        m_sireNameBox =
            new SireNameBox(this, [this](const QString& name) { rankForStallionName(name); });
        m_nameBox = m_sireNameBox->box();
        nameLabel->setBuddy(m_nameBox);
        row->addWidget(nameLabel);
        row->addWidget(m_nameBox);
    }
    m_subject = new QLabel(this);
    m_subject->setObjectName(QStringLiteral("subject"));
    m_subject->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addSpacing(12);
    row->addWidget(m_subject, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void BestMatesWindow::createFilters() {
    CandidateFiltersPanel::Actions actions;
    actions.changed = [this] { applyFilter(); };
    // The daughters are counted first, since they may not have been counted while nothing showed
    // them. The plot is then updated even if updateDaughters found nothing to do.
    actions.dotsChanged = [this] {
        updateDaughters();
        m_rows->updatePlot();
    };
    actions.daughterColumnsToggled = [this] {
        showDaughterColumns();
        updateDaughters();
    };
    m_filters = new CandidateFiltersPanel(this, m_candidates, static_cast<QVBoxLayout*>(layout()),
                                          std::move(actions));
}

void BestMatesWindow::createTable() {
    CandidatesPanel::Actions actions;
    actions.open = [this] { openCurrent(); };
    actions.openDaughter = [this] { openDaughter(); };
    // m_mare is set by a ranking of stallions and reset by a ranking of mares and by showEmpty, so
    // a daughter is offered only while stallions are ranked for a known mare.
    actions.daughterOffered = [this] { return m_mare.has_value(); };
    actions.plotShowsDaughters = [this] { return m_filters->plotShowsDaughters(); };
    actions.rowsShown = [this] {
        updateCount();
        updateHint();
    };
    m_rows = new CandidatesPanel(this, m_model, m_candidates, m_filters->daughterColumnsShown(),
                                 std::move(actions));
    m_panel = m_rows->rows();
    m_table = m_rows->table();
    m_plot = m_rows->plot();
    m_fitter = m_rows->fitter();
    static_cast<QVBoxLayout*>(layout())->addWidget(m_rows->splitter(), 1);
}

void BestMatesWindow::createButtons() {
    m_message = m_panel->messageLine();
    auto* row = new QHBoxLayout;
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hint"));
    updateHint();
    row->addWidget(m_hint, 1);
    row->addWidget(m_panel->openButton(QStringLiteral("Open"), tr("&Open in main window")));
    row->addWidget(m_panel->copyButton(QStringLiteral("Copy"), tr("Co&py")));
    row->addWidget(m_panel->exportButton(QStringLiteral("ExportCsv"), tr("&Export CSV...")));
    row->addWidget(m_panel->button(QStringLiteral("Close"), tr("Close"), [this] { close(); }));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(m_message);
    layout->addLayout(row);
}

QLineEdit* BestMatesWindow::filterBox(int which) const { return m_filters->box(which); }

void BestMatesWindow::setOpenHandler(std::function<void(const AncestorNames&)> handler) {
    m_open = std::move(handler);
}

void BestMatesWindow::setMarks(CandidateMarks marks) {
    // showRanking hands the marks to the source of each new ranking, so marks set here reach the
    // rows with the next one.
    m_marks = std::make_shared<const CandidateMarks>(std::move(marks));
    m_model->addNoteColumn();
    m_rows->showNoteColumn();
}

void BestMatesWindow::setRowMenu(std::function<void(QMenu*, qint32, const QString&)> fill) {
    // A copy stays here for the daughter window, which is made later; the panel takes the
    // original.
    m_fillMenu = fill;
    m_rows->setRowMenu(std::move(fill));
}

void BestMatesWindow::notesChanged() {
    // The notes are measured again with the rows.
    m_fitter->measureAgain();
    m_model->marksChanged();
    if (m_daughterWindow) m_daughterWindow->notesChanged();
}

void BestMatesWindow::loadSireList() {
    m_sireList = m_sires->stallions(m_books->kept());
    // The problems are gathered anew with the list, because rankForStallionName shows them in
    // place of "no stallion named" when a name is not found.
    m_sireListProblems.clear();
    for (const FileError& e : m_sireList->problems) m_sireListProblems << e.message();
    if (!m_sireNameBox) return;
    QStringList names;
    for (const SireListRecord& s : *m_sireList->records) names << s.name;
    m_sireNameBox->setNames(names);
}

void BestMatesWindow::rankForId(qint32 id) {
    // m_id, m_stallionName and m_daughterOf say what refresh has to repeat, so setting one clears
    // the others. This comes before the lookup, so a subject that fails now is tried again at the
    // next refresh.
    m_id = id;
    m_stallionName.clear();
    m_daughterOf.reset();
    m_idBox->setText(id > 0 ? QString::number(id) : QString());
    std::shared_ptr<const StudBook> book;
    std::optional<BreedingRecord> found;
    // An ID of 0 or less does not touch the stud book; rankSubject then gets no record and decides
    // what to say.
    if (id > 0) {
        book = readBook();
        if (!book) return;
        try {
            found = book->lookUp(id);
        } catch (const FileError& e) {
            showEmpty(e.message());
            return;
        }
    }
    const RankSubject subject = rankSubject(m_candidates, id, found);
    // Both rankings below dereference found, so rankSubject must give a refusal whenever there is
    // no record.
    if (!subject.refusal.isEmpty()) {
        showEmpty(subject.refusal);
        return;
    }
    if (m_candidates == CandidateKind::Stallion)
        rankStallionsFor(*found, subject.subject);
    else
        rankMaresFor(book, sireSideOf(*found), subject.subject);
}

void BestMatesWindow::rankStallionsFor(const BreedingRecord& mare, const QString& subject) {
    Ranking ranking;
    {
        BusyCursor busy(this);
        const auto stallions = m_sires->stallions(m_books->kept());
        // The index in each row of the ranking is a place in this list, so m_mates has to change
        // together with the ranking. openDaughter relies on it.
        m_mates = stallions->records;
        ranking = rankStallions(m_chefTable, m_mates, mare);
        ranking.problems = stallions->problems;
        ranking.notes = stallions->notes;
        // The stallions' sides for the daughters, once for this list.
        m_daughters = std::make_unique<DaughterCounter>(m_chefTable, *m_mates);
        // The figures counted for the last mare do not hold for this one. Without the reset,
        // updateDaughters would find the same band and skip the count.
        m_daughterFilter.reset();
    }
    // Both must be set before showRanking, which calls updateDaughters, and that returns at once
    // without them. The source is copied here because showRanking moves the ranking's own pointer
    // into the model.
    m_mare = mare;
    m_source = ranking.source;
    showRanking(std::move(ranking), subject);
}

void BestMatesWindow::rankForDaughter(const QString& sire, const BreedingRecord& mare) {
    if (m_candidates != CandidateKind::Stallion) return;
    m_id = 0;
    m_stallionName.clear();
    // On a refresh, sire and mare refer into m_daughterOf itself. The braces build a new pair
    // before it is assigned, so the values survive; resetting m_daughterOf first would destroy
    // them.
    m_daughterOf = {sire, mare};
    m_idBox->clear();
    // The sire is looked up by name again, so a refresh builds the daughter from his present
    // record.
    const auto stallions = m_sires->stallions(m_books->kept());
    const SireListRecord* found = stallions->find(sire);
    if (!found) {
        showEmpty(tr("no stallion named \"%1\" in the sire list").arg(sire));
        return;
    }
    const BreedingRecord daughter = daughterRecord(*found, mare);
    setWindowTitle(tr("Best mates for %1").arg(daughter.name));
    // The daughter takes the mare's place in this window, so openDaughter works here too, one
    // generation further on.
    rankStallionsFor(daughter, tr("Mates for %1 (sire %2, dam-sire %3)")
                                   .arg(daughter.name, daughter.sire, daughter.damSire));
}

BestMatesWindow* BestMatesWindow::openDaughter() {
    const int index = currentIndex();
    if (index < 0 || !m_mare || !m_mates) return nullptr;
    const RankingRow& row = m_model->rows()[std::size_t(index)];
    // Two numbers are in play: index is the row's place in the model, while row.index is the
    // stallion's place in m_mates.
    const SireListRecord& sire = (*m_mates)[std::size_t(row.index)];
    // The window is made at the first call and used again after that. It takes the open handler,
    // the marks and the row menu as they are at that moment.
    if (!m_daughterWindow) {
        m_daughterWindow =
            new BestMatesWindow(CandidateKind::Stallion, m_chefTable, m_paths, m_books, m_sires,
                                this, QStringLiteral("DaughterBestMates"));
        m_daughterWindow->setOpenHandler(m_open);
        if (m_marks) m_daughterWindow->setMarks(*m_marks);
        m_daughterWindow->setRowMenu(m_fillMenu);
    }
    m_daughterWindow->rankForDaughter(sire.name, *m_mare);
    showForUser(m_daughterWindow);
    return m_daughterWindow;
}

void BestMatesWindow::showDaughterColumns() {
    if (m_filters->daughterColumns())
        m_rows->showDaughterColumns(m_filters->daughterColumnsShown());
}

void BestMatesWindow::updateDaughters() {
    if (!m_daughters || !m_source || !m_mare) return;
    // Counted only while the columns or the plot show them.
    if (!m_filters->daughterColumnsShown() && !m_filters->plotShowsDaughters()) return;
    const RankingFilter& filter = m_model->filter();
    // The count depends on these two parts of the filter alone. Typing in the name filter leaves
    // the pair as it was, so nothing is counted again; after a reset m_daughterFilter is empty and
    // equals no pair.
    const std::pair<Band, bool> kept{filter.band, filter.noCloseDuplicates};
    if (m_daughterFilter == kept) return;
    m_daughterFilter = kept;
    {
        BusyCursor busy(this);
        // The model holds the same source, so the figures set here are the ones its rows show.
        m_source->setDaughters(
            std::make_shared<const std::vector<DaughterFigures>>(m_daughters->daughters(
                damSideOf(*m_mare), daughterRuleOf(filter.band, filter.noCloseDuplicates))),
            m_mates);
    }
    // The rows are arranged again (they may be sorted by a daughters' column) and measured.
    m_fitter->measureAgain();
    m_model->marksChanged();
}

void BestMatesWindow::rankForStallionName(const QString& typed) {
    if (m_candidates != CandidateKind::Mare) return;
    // Spaces around the name are dropped and it is put in capitals before the search, so " abc "
    // looks for "ABC".
    const QString name = typed.trimmed().toUpper();
    m_id = 0;
    m_stallionName = name;
    m_idBox->clear();
    // setText moves the cursor and clears the undo history, so the box is left alone when it
    // already holds the name.
    if (m_nameBox->text() != name) m_nameBox->setText(name);
    loadSireList();
    const SireListRecord* stallion = m_sireList->find(name);
    if (!stallion) {
        showEmpty(m_sireListProblems.isEmpty()
                      ? tr("no stallion named \"%1\" in the sire list").arg(name)
                      : m_sireListProblems.join(u'\n'));
        return;
    }
    const std::shared_ptr<const StudBook> book = readBook();
    if (!book) return;
    rankMaresFor(book, *stallion,
                 tr("Mares for %1 of the sire list (sire %2, dam-sire %3)")
                     .arg(stallion->name, stallion->sire, stallion->damSire));
}

void BestMatesWindow::rankMaresFor(std::shared_ptr<const StudBook> book, const SireListRecord& side,
                                   const QString& subject) {
    // With no mare and no source, updateDaughters returns early and openDaughter opens nothing, so
    // nothing of an earlier ranking is used for these rows.
    m_mare.reset();
    m_source.reset();
    Ranking ranking;
    {
        BusyCursor busy(this);
        ranking = rankMares(m_chefTable, side, std::move(book));
    }
    showRanking(std::move(ranking), subject);
}

void BestMatesWindow::refresh() {
    // A hidden daughter window can be skipped, because openDaughter ranks it anew before showing
    // it.
    if (m_daughterWindow && m_daughterWindow->isVisible()) m_daughterWindow->refresh();
    if (m_daughterOf)
        rankForDaughter(m_daughterOf->first, m_daughterOf->second);
    else if (!m_stallionName.isEmpty())
        rankForStallionName(m_stallionName);
    else
        rankForId(m_id);
}

void BestMatesWindow::showRanking(Ranking ranking, const QString& subject) {
    m_subject->setText(subject);
    QStringList problems;
    // The table was read at start-up: a byte-order mark passed over then is said with each
    // ranking, first, though it changes nothing (the sire list's is among its notes).
    if (m_chefTable.skippedByteOrderMark)
        problems << byteOrderMarkNote(m_paths.chefFile()).message();
    for (const FileError& e : ranking.problems) problems << e.message();
    for (const FileError& e : ranking.notes) problems << e.message();
    // The marks must be set before the next line moves the source into the model. The daughters
    // come after it, because updateDaughters reads the model's filter and has its rows arranged
    // again.
    if (ranking.source) ranking.source->setMarks(m_marks);
    m_model->setRows(std::move(ranking.source), std::move(ranking.rows));
    updateDaughters();
    if (problems.isEmpty())
        m_message->hide();
    else
        showMessage(problems.join(u'\n'));
    // The first row shown is selected only if no row is current, so a selection that is still
    // there is kept.
    if (m_model->rowCount() > 0 && currentIndex() < 0)
        m_rows->selectIndex(m_model->shown().front());
}

void BestMatesWindow::showEmpty(const QString& text) {
    // Without these, a later change of filter cannot count daughters for the last mare. The
    // subject kept for refresh is left alone, so the same horse can be tried again.
    m_mare.reset();
    m_source.reset();
    m_daughters.reset();
    m_model->clear();
    m_subject->clear();
    showMessage(text);
}

std::shared_ptr<const StudBook> BestMatesWindow::readBook() {
    try {
        BusyCursor busy(this);
        return m_books->book();
    } catch (const FileError& e) {
        // The problem is shown here and the table emptied, so a caller that gets null has only to
        // return.
        showEmpty(e.message());
        return nullptr;
    }
}

void BestMatesWindow::showMessage(const QString& text) { m_message->say(text); }

void BestMatesWindow::applyFilter() {
    // An end that is no number yet (a lone minus sign being typed) is left open.
    RankingFilter filter = m_filters->filter();
    // This is set before setFilter because updateCount, which runs when the rows are shown, puts
    // it into the count line.
    m_bandError = bandError(filter.band);
    // Typing in the name box changes neither: the settings file is written only when they change.
    const RankingFilter& shown = m_model->filter();
    if (!(shown.band == filter.band) || shown.noCloseDuplicates != filter.noCloseDuplicates)
        CandidateFiltersPanel::keep(filter);
    m_plot->setBand(filter.band);
    // From here on the model's old filter is gone, so the comparison above has to come first.
    // updateDaughters has to come after, as it takes the band from the model.
    m_model->setFilter(std::move(filter));
    updateDaughters();
}

void BestMatesWindow::updateCount() {
    // Left-out candidates that are hidden are not counted among the candidates either.
    const auto total = m_model->rows().size() - std::size_t(m_model->hiddenLeftOut());
    m_filters->count()->setText(
        candidatesCount(m_candidates, m_model->rowCount(), total, m_bandError));
}

void BestMatesWindow::updateHint() {
    // The table's rowsShown callback also ends here, and the table is made before the label, so a
    // call that comes too early does nothing.
    if (!m_hint) return;
    m_hint->setText(candidatesHint(m_model->orderText()));
}

int BestMatesWindow::currentIndex() const { return m_rows->currentIndex(); }

void BestMatesWindow::openCurrent() {
    const int index = currentIndex();
    if (index < 0 || !m_open) return;
    // currentIndex gives a place in the model's rows, not in the sorted view, so it is used on
    // rows() directly.
    m_open(m_model->source()->line(m_model->rows()[static_cast<std::size_t>(index)]));
}

void BestMatesWindow::copySelection() { m_rows->copySelection(); }

void BestMatesWindow::exportCsv(const QString& path) { m_panel->exportTo(path); }
