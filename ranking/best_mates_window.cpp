#include "ranking/best_mates_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "breeding/record_reader.h"
#include "ranking/band_editor.h"
#include "ranking/column_fitter.h"
#include "ranking/daughters.h"
#include "ranking/dosage_plot.h"
#include "ranking/rank_subject.h"
#include "ranking/ranking_model.h"
#include "ranking/sire_name_text_box.h"
#include "shared/added_window.h"
#include "shared/busy_cursor.h"
#include "shared/byte_order_mark.h"
#include "shared/row_table.h"
#include "shared/row_table_panel.h"

namespace {

// Both windows share the duplicates choice, as they share the band (kRankingBandKey).
const QString kNoCloseDuplicatesKey = QStringLiteral("ranking/noCloseDuplicates");
// Whether best mates shows the daughters' columns.
const QString kDaughterColumnsKey = QStringLiteral("ranking/daughterColumns");

}  // namespace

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

    new QVBoxLayout(this);
    createEntry();
    createFilters();
    createTable();
    createButtons();
    restoreFilterSettings();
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
    m_idBox->setValidator(new QIntValidator(1, std::numeric_limits<qint32>::max(), m_idBox));
    m_idBox->setMaximumWidth(90);
    idLabel->setBuddy(m_idBox);
    connect(m_idBox, &QLineEdit::returnPressed, this,
            [this] { rankForId(m_idBox->text().toInt()); });
    row->addWidget(idLabel);
    row->addWidget(m_idBox);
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
    auto* row = new QHBoxLayout;
    BandEditor::Options options;
    options.choiceName = QStringLiteral("bandChoice");
    options.ownCaption = tr("Own band");
    options.ownFirst = true;
    options.numbersOnly = true;
    options.badEndsOpen = true;
    m_band = new BandEditor(this, options);
    connect(m_band, &BandEditor::changed, this, &BestMatesWindow::applyFilter);
    for (int i = 0; i < 4; ++i) m_filter[static_cast<std::size_t>(i)] = m_band->end(i);
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("nameFilter"));
    box->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("any ancestor or name")) +
                         16);
    box->setPlaceholderText(tr("any ancestor or name"));
    box->setClearButtonEnabled(true);
    connect(box, &QLineEdit::textChanged, this, &BestMatesWindow::applyFilter);
    m_filter[4] = box;
    auto addLabel = [&](const QString& text, QLineEdit* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        row->addWidget(label);
        row->addWidget(buddy);
    };
    m_bandChoice = m_band->choice();
    // As wide as the longest caption, so the closed box shows the whole of each.
    m_bandChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* bandLabel = new QLabel(tr("&Target:"), this);
    bandLabel->setBuddy(m_bandChoice);
    row->addWidget(bandLabel);
    row->addWidget(m_bandChoice);
    row->addSpacing(6);
    addLabel(tr("&DI from"), m_filter[0]);
    addLabel(tr("to"), m_filter[1]);
    row->addSpacing(12);
    addLabel(tr("&CD from"), m_filter[2]);
    addLabel(tr("to"), m_filter[3]);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    // The band's row is as wide as the window: the other filters and the count have one of their
    // own.
    row = new QHBoxLayout;
    m_noCloseDuplicates = new QCheckBox(tr("No duplicate closer than &3x3"), this);
    m_noCloseDuplicates->setObjectName(QStringLiteral("noCloseDuplicates"));
    connect(m_noCloseDuplicates, &QCheckBox::toggled, this, &BestMatesWindow::applyFilter);
    row->addWidget(m_noCloseDuplicates);
    row->addSpacing(12);
    addLabel(tr("Na&me contains"), m_filter[4]);
    row->addSpacing(12);
    m_showLeftOut = new QCheckBox(tr("Show &left out"), this);
    m_showLeftOut->setObjectName(QStringLiteral("showLeftOut"));
    connect(m_showLeftOut, &QCheckBox::toggled, this, &BestMatesWindow::applyFilter);
    row->addWidget(m_showLeftOut);
    if (m_candidates == CandidateKind::Stallion) {
        row->addSpacing(12);
        m_dotsChoice = new QComboBox(this);
        m_dotsChoice->setObjectName(QStringLiteral("dotsChoice"));
        m_dotsChoice->addItem(tr("foals"));
        m_dotsChoice->addItem(tr("daughters' best foals"));
        connect(m_dotsChoice, &QComboBox::currentIndexChanged, this, [this] {
            updateDaughters();
            updatePlot();
        });
        auto* dotsLabel = new QLabel(tr("Plot &shows:"), this);
        dotsLabel->setBuddy(m_dotsChoice);
        row->addWidget(dotsLabel);
        row->addWidget(m_dotsChoice);
        row->addSpacing(12);
        m_daughterColumnsBox = new QCheckBox(tr("Dau&ghters' columns"), this);
        m_daughterColumnsBox->setObjectName(QStringLiteral("daughterColumns"));
        m_daughterColumnsBox->setChecked(QSettings().value(kDaughterColumnsKey, false).toBool());
        connect(m_daughterColumnsBox, &QCheckBox::toggled, this, [this](bool shown) {
            QSettings().setValue(kDaughterColumnsKey, shown);
            showDaughterColumns();
            updateDaughters();
        });
        row->addWidget(m_daughterColumnsBox);
    }
    row->addStretch(1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    row->addWidget(m_count);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void BestMatesWindow::createTable() {
    const bool stallions = m_candidates == CandidateKind::Stallion;
    if (stallions) m_model->addDaughterColumns();
    RowTablePanel::Actions actions;
    actions.open = [this] { openCurrent(); };
    actions.copy = [this] { copySelection(); };
    actions.writeCsv = [this](const QString& path) {
        writeTextFile(
            path, csvText(*m_model->source(), m_model->rows(), m_model->shown(), shownColumns()));
    };
    actions.exportTitle = tr("Export CSV");
    actions.exportName = [this] {
        return m_candidates == CandidateKind::Stallion ? QStringLiteral("best-mates.csv")
                                                       : QStringLiteral("best-mares.csv");
    };
    m_panel = new RowTablePanel(this, QStringLiteral("candidates"), m_model, std::move(actions));
    m_table = m_panel->table();
    // Best first until a heading is clicked: the rows inside the band, nearest its middle CD.
    m_model->sortBestFirst();
    // The figures are what a breeder compares, so they come right after the candidate, before
    // the other ancestors; copy and export follow the order shown.
    QHeaderView* header = m_table->horizontalHeader();
    const std::vector<RankColumn>& columns = m_model->columns();
    const int firstAncestor = m_candidates == CandidateKind::Stallion ? 1 : 3;
    const int firstFigure = static_cast<int>(
        std::find(columns.begin(), columns.end(), RankColumn::B) - columns.begin());
    for (int f = 0; f < 10; ++f) header->moveSection(firstFigure + f, firstAncestor + f);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QTableView::customContextMenuRequested, this, &BestMatesWindow::showRowMenu);
    if (stallions) {
        // The table takes Ctrl+D itself (eventFilter), as it takes Enter and Ctrl+C: the menu
        // only names the key.
        m_daughterAction =
            new QAction(tr("Best mates for her &daughter by this stallion...\tCtrl+D"), this);
        m_daughterAction->setObjectName(QStringLiteral("daughterBestMates"));
        connect(m_daughterAction, &QAction::triggered, this, [this] { openDaughter(); });
        m_table->installEventFilter(this);
        showDaughterColumns();
    }
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_plot->setSelected(currentIndex()); });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_keptIndex = currentIndex(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        updateCount();
        updatePlot();
        updateHint();
        selectIndex(m_keptIndex);
    });

    m_plot = new DosagePlot(this);
    // Narrow enough to leave the table the room for its figures and names at the default size.
    m_plot->setMinimumWidth(200);
    connect(m_plot, &DosagePlot::pointClicked, this, &BestMatesWindow::selectIndex);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("tableAndPlot"));
    m_splitter->addWidget(m_table);
    m_splitter->addWidget(m_plot);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({820, 340});
    m_fitter = new ColumnFitter(
        m_table, m_model, m_splitter, m_plot,
        m_candidates == CandidateKind::Stallion ? RankColumn::Sire : RankColumn::Name);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_splitter, 1);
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

QLineEdit* BestMatesWindow::filterBox(int which) const {
    return m_filter[static_cast<std::size_t>(which)];
}

void BestMatesWindow::setOpenHandler(std::function<void(const AncestorNames&)> handler) {
    m_open = std::move(handler);
}

void BestMatesWindow::setMarks(CandidateMarks marks) {
    m_marks = std::make_shared<const CandidateMarks>(std::move(marks));
    m_model->addNoteColumn();
    // The note sits after the figures, where it is seen without scrolling.
    QHeaderView* header = m_table->horizontalHeader();
    const int note = m_model->columnCount() - 1;
    const int firstAncestor = m_candidates == CandidateKind::Stallion ? 1 : 3;
    header->moveSection(header->visualIndex(note), firstAncestor + 10);
    m_fitter->measureAgain();
    m_model->setLeftOutForeground(
        QVariant::fromValue(m_table->palette().color(QPalette::Disabled, QPalette::Text)));
}

void BestMatesWindow::setRowMenu(std::function<void(QMenu*, qint32, const QString&)> fill) {
    m_fillMenu = std::move(fill);
}

void BestMatesWindow::showRowMenu(const QPoint& at) {
    const QModelIndex index = m_table->indexAt(at);
    if (!index.isValid()) return;
    m_table->setCurrentIndex(index);
    const RankingRow row = m_model->shownRow(index.row());
    // The menu's entries may rank again, which replaces the source.
    const QString name = m_model->source()->name(row);
    QMenu menu(this);
    if (m_fillMenu) m_fillMenu(&menu, row.id, name);
    if (m_daughterAction && m_mare) {
        if (!menu.isEmpty()) menu.addSeparator();
        menu.addAction(m_daughterAction);
    }
    if (!menu.isEmpty()) menu.exec(m_table->viewport()->mapToGlobal(at));
}

void BestMatesWindow::notesChanged() {
    // The notes are measured again with the rows.
    m_fitter->measureAgain();
    m_model->marksChanged();
    if (m_daughterWindow) m_daughterWindow->notesChanged();
}

bool BestMatesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && m_daughterAction && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
            openDaughter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BestMatesWindow::loadSireList() {
    const SireListReading& list = m_sires->reading();
    m_sireList = list.records;
    m_sireListProblems.clear();
    for (const FileError& e : list.problems) m_sireListProblems << e.message();
    if (!m_sireNameBox) return;
    QStringList names;
    for (const SireListRecord& s : m_sireList) names << s.name;
    m_sireNameBox->setNames(names);
}

void BestMatesWindow::rankForId(qint32 id) {
    m_id = id;
    m_stallionName.clear();
    m_daughterOf.reset();
    m_idBox->setText(id > 0 ? QString::number(id) : QString());
    std::shared_ptr<const StudBook> book;
    std::optional<BreedingRecord> found;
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
        const SireListReading& list = m_sires->reading();
        m_mates =
            std::make_shared<const std::vector<SireListRecord>>(distinctStallions(list.records));
        ranking = rankStallions(m_chefTable, m_mates, mare);
        ranking.problems = list.problems;
        ranking.notes = list.notes;
        // The stallions' sides for the daughters, once for this list.
        m_daughters = std::make_unique<DaughterCounter>(m_chefTable, *m_mates);
        m_daughterFilter.reset();
    }
    m_mare = mare;
    m_source = ranking.source;
    showRanking(std::move(ranking), subject);
}

void BestMatesWindow::rankForDaughter(const QString& sire, const BreedingRecord& mare) {
    if (m_candidates != CandidateKind::Stallion) return;
    m_id = 0;
    m_stallionName.clear();
    m_daughterOf = {sire, mare};
    m_idBox->clear();
    const std::vector<SireListRecord> list = distinctStallions(m_sires->reading().records);
    const SireListRecord* found = findStallion(list, sire);
    if (!found) {
        showEmpty(tr("no stallion named \"%1\" in the sire list").arg(sire));
        return;
    }
    const BreedingRecord daughter = daughterRecord(*found, mare);
    setWindowTitle(tr("Best mates for %1").arg(daughter.name));
    rankStallionsFor(daughter, tr("Mates for %1 (sire %2, dam-sire %3)")
                                   .arg(daughter.name, daughter.sire, daughter.damSire));
}

BestMatesWindow* BestMatesWindow::openDaughter() {
    const int index = currentIndex();
    if (index < 0 || !m_mare || !m_mates) return nullptr;
    const RankingRow& row = m_model->rows()[std::size_t(index)];
    const SireListRecord& sire = (*m_mates)[std::size_t(row.index)];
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
    if (!m_daughterColumnsBox) return;
    const bool shown = m_daughterColumnsBox->isChecked();
    const std::vector<RankColumn>& columns = m_model->columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == RankColumn::DaughterMatesInBand || columns[c] == RankColumn::DaughterBest)
            m_table->horizontalHeader()->setSectionHidden(int(c), !shown);
    // Once the table and the plot are made, the columns fit the table's width again.
    if (!m_fitter) return;
    m_fitter->measureAgain();
    m_model->marksChanged();
}

void BestMatesWindow::updateDaughters() {
    if (!m_daughters || !m_source || !m_mare) return;
    // Counted only while the columns or the plot show them.
    const bool wanted = (m_daughterColumnsBox && m_daughterColumnsBox->isChecked()) ||
                        (m_dotsChoice && m_dotsChoice->currentIndex() == 1);
    if (!wanted) return;
    const RankingFilter& filter = m_model->filter();
    const std::pair<Band, bool> kept{filter.band, filter.noCloseDuplicates};
    if (m_daughterFilter == kept) return;
    m_daughterFilter = kept;
    {
        BusyCursor busy(this);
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
    const QString name = typed.trimmed().toUpper();
    m_id = 0;
    m_stallionName = name;
    m_idBox->clear();
    if (m_nameBox->text() != name) m_nameBox->setText(name);
    loadSireList();
    const SireListRecord* stallion = findStallion(m_sireList, name);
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
    if (ranking.source) ranking.source->setMarks(m_marks);
    m_model->setRows(std::move(ranking.source), std::move(ranking.rows));
    updateDaughters();
    if (problems.isEmpty())
        m_message->hide();
    else
        showMessage(problems.join(u'\n'));
    if (m_model->rowCount() > 0 && currentIndex() < 0) selectIndex(m_model->shown().front());
}

void BestMatesWindow::showEmpty(const QString& text) {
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
        showEmpty(e.message());
        return nullptr;
    }
}

void BestMatesWindow::showMessage(const QString& text) { m_message->say(text); }

void BestMatesWindow::applyFilter() {
    RankingFilter filter;
    // An end that is no number yet (a lone minus sign being typed) is left open.
    filter.band = m_band->band().band;
    filter.noCloseDuplicates = m_noCloseDuplicates->isChecked();
    filter.text = m_filter[4]->text().trimmed();
    filter.showLeftOut = m_showLeftOut->isChecked();
    m_bandError = bandError(filter.band);
    // Typing in the name box changes neither: the settings file is written only when they change.
    const RankingFilter& shown = m_model->filter();
    if (!(shown.band == filter.band) || shown.noCloseDuplicates != filter.noCloseDuplicates) {
        QSettings settings;
        settings.setValue(kRankingBandKey, bandSpec(filter.band));
        settings.setValue(kNoCloseDuplicatesKey, filter.noCloseDuplicates);
    }
    m_plot->setBand(filter.band);
    m_model->setFilter(std::move(filter));
    updateDaughters();
}

void BestMatesWindow::setBandBoxes(const Band& band) { m_band->show(band); }

void BestMatesWindow::restoreFilterSettings() {
    const QSettings settings;
    {
        const QSignalBlocker blocker(m_noCloseDuplicates);
        m_noCloseDuplicates->setChecked(settings.value(kNoCloseDuplicatesKey, false).toBool());
    }
    // A band that no longer reads (an edited settings file) leaves the boxes empty.
    const BandParse saved = parseBand(settings.value(kRankingBandKey).toString());
    setBandBoxes(saved.error.isEmpty() ? saved.band : Band{});
}

void BestMatesWindow::updateCount() {
    // Left-out candidates that are hidden are not counted among the candidates either.
    const auto total = m_model->rows().size() - std::size_t(m_model->hiddenLeftOut());
    const QString what = m_candidates == CandidateKind::Stallion ? tr("stallions") : tr("mares");
    QString text = tr("%1 of %2 %3").arg(m_model->rowCount()).arg(total).arg(what);
    if (!m_bandError.isEmpty()) text += QStringLiteral(" (") + m_bandError + u')';
    m_count->setText(text);
}

void BestMatesWindow::updateHint() {
    if (!m_hint) return;
    const QString order = m_model->orderText();
    m_hint->setText((order.isEmpty() ? QString() : order + QStringLiteral(". ")) +
                    tr("Enter or a double-click opens a row; Ctrl+C copies the selected rows."));
}

void BestMatesWindow::updatePlot() {
    // The points in the order shown, the rows read in their own order (the shown order jumps
    // about hundreds of thousands of them); a row without figures leaves a hole, then dropped.
    const RankingRows& rows = m_model->rows();
    std::vector<DosagePlot::Point> points(m_model->shown().size(), {-1, 0, 0});
    // Each row's dot: its foal, or the best foal of its stallion's daughter.
    const bool daughters = m_dotsChoice && m_dotsChoice->currentIndex() == 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int viewRow = m_model->viewRowOf(int(i));
        if (viewRow < 0) continue;
        double cd = rows[i].cd, di = rows[i].di;
        if (daughters) {
            const DaughterFigures* daughter = m_model->source()->daughterOf(rows[i]);
            if (!daughter || daughter->best < 0) continue;
            cd = daughter->bestCd;
            di = daughter->bestDi;
        }
        if (!std::isnan(cd) && !std::isnan(di)) points[std::size_t(viewRow)] = {int(i), cd, di};
    }
    std::erase_if(points, [](const DosagePlot::Point& p) { return p.index < 0; });
    m_plot->setPoints(std::move(points));
}

int BestMatesWindow::currentIndex() const {
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount()) return -1;
    return m_model->shown()[static_cast<std::size_t>(current.row())];
}

void BestMatesWindow::selectIndex(int index) {
    const int viewRow = m_model->viewRowOf(index);
    if (viewRow < 0) {
        m_plot->setSelected(-1);
        return;
    }
    const QModelIndex at = m_model->index(viewRow, std::max(0, m_table->currentIndex().column()));
    m_table->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(at);
    m_plot->setSelected(index);
}

void BestMatesWindow::openCurrent() {
    const int index = currentIndex();
    if (index < 0 || !m_open) return;
    m_open(m_model->source()->line(m_model->rows()[static_cast<std::size_t>(index)]));
}

void BestMatesWindow::copySelection() {
    const std::vector<int> indices = selectedIndices(m_table, m_model->shown());
    if (indices.empty()) return;
    QApplication::clipboard()->setText(
        tsvText(*m_model->source(), m_model->rows(), indices, shownColumns()));
}

std::vector<RankColumn> BestMatesWindow::shownColumns() const {
    std::vector<RankColumn> columns;
    const QHeaderView* header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.push_back(m_model->columns()[static_cast<std::size_t>(logical)]);
    }
    return columns;
}

void BestMatesWindow::exportCsv(const QString& path) { m_panel->exportTo(path); }
