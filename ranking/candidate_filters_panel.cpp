/*
 * Builds the filter widgets into a window's layout, turns their state into a RankingFilter when
 * asked, and moves part of that state to and from QSettings. An edit only fires a callback without
 * data, so the receiver has to call filter() to learn what now applies. The constructor does not
 * load the band or the duplicates choice: restoreSettings() does, and they are written back only
 * when keep() is called. The daughters' columns box works differently, reading its key while it is
 * built and writing it at each toggle.
 */
#include "ranking/candidate_filters_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

#include "ranking/band_editor.h"
#include "ranking/ranking_table.h"

namespace {

// Both windows share the duplicates choice, as they share the band (kRankingBandKey).
const QString kNoCloseDuplicatesKey = QStringLiteral("ranking/noCloseDuplicates");
// Whether best mates shows the daughters' columns.
const QString kDaughterColumnsKey = QStringLiteral("ranking/daughterColumns");

// The texts belong to the window of candidates.
QString windowText(const char* text) {
    // The context is spelled out because this class has no Q_OBJECT macro, so its own tr() would
    // look the texts up under the base class instead.
    return QCoreApplication::translate("BestMatesWindow", text);
}

}  // namespace

CandidateFiltersPanel::CandidateFiltersPanel(QWidget* window, CandidateKind candidates,
                                             QVBoxLayout* layout, Actions actions)
    : QObject(window), m_actions(std::move(actions)) {
    // Captures this and calls through m_actions, because the actions parameter has already been
    // moved from by the time the body runs.
    const auto changed = [this] { m_actions.changed(); };
    auto* row = new QHBoxLayout;
    BandEditor::Options options;
    options.choiceName = QStringLiteral("bandChoice");
    options.ownCaption = windowText("Own band");
    options.ownFirst = true;
    options.numbersOnly = true;
    options.badEndsOpen = true;
    m_band = new BandEditor(window, options);
    connect(m_band, &BandEditor::changed, this, changed);
    // Entries 0 to 3 point at the line edits of the band editor, and only entry 4 is made here, so
    // box(which) reaches all five by one index.
    for (int i = 0; i < 4; ++i) m_filter[static_cast<std::size_t>(i)] = m_band->end(i);
    auto* box = new QLineEdit(window);
    box->setObjectName(QStringLiteral("nameFilter"));
    box->setMinimumWidth(
        window->fontMetrics().horizontalAdvance(QStringLiteral("any ancestor or name")) + 16);
    box->setPlaceholderText(windowText("any ancestor or name"));
    box->setClearButtonEnabled(true);
    // textChanged fires at each keystroke and also when code sets the text, so both lead to a new
    // filtering.
    connect(box, &QLineEdit::textChanged, this, changed);
    m_filter[4] = box;
    // Captures row by reference, so the same lambda fills the second row once row is pointed at a
    // new layout below.
    auto addLabel = [&](const QString& text, QLineEdit* buddy) {
        auto* label = new QLabel(text, window);
        label->setBuddy(buddy);
        row->addWidget(label);
        row->addWidget(buddy);
    };
    m_bandChoice = m_band->choice();
    // As wide as the longest caption, so the closed box shows the whole of each.
    m_bandChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* bandLabel = new QLabel(windowText("&Target:"), window);
    bandLabel->setBuddy(m_bandChoice);
    row->addWidget(bandLabel);
    row->addWidget(m_bandChoice);
    row->addSpacing(6);
    addLabel(windowText("&DI from"), m_filter[0]);
    addLabel(windowText("to"), m_filter[1]);
    row->addSpacing(12);
    addLabel(windowText("&CD from"), m_filter[2]);
    addLabel(windowText("to"), m_filter[3]);
    row->addStretch(1);
    layout->addLayout(row);

    // The band's row is as wide as the window: the other filters and the count have one of their
    // own.
    row = new QHBoxLayout;
    m_noCloseDuplicates = new QCheckBox(windowText("No duplicate closer than &3x3"), window);
    m_noCloseDuplicates->setObjectName(QStringLiteral("noCloseDuplicates"));
    connect(m_noCloseDuplicates, &QCheckBox::toggled, this, changed);
    row->addWidget(m_noCloseDuplicates);
    row->addSpacing(12);
    addLabel(windowText("Na&me contains"), m_filter[4]);
    row->addSpacing(12);
    m_showLeftOut = new QCheckBox(windowText("Show &left out"), window);
    m_showLeftOut->setObjectName(QStringLiteral("showLeftOut"));
    connect(m_showLeftOut, &QCheckBox::toggled, this, changed);
    row->addWidget(m_showLeftOut);
    // For mare candidates this block is skipped and both pointers stay null, which
    // daughterColumnsShown() and plotShowsDaughters() test before use.
    if (candidates == CandidateKind::Stallion) {
        row->addSpacing(12);
        m_dotsChoice = new QComboBox(window);
        m_dotsChoice->setObjectName(QStringLiteral("dotsChoice"));
        m_dotsChoice->addItem(windowText("foals"));
        m_dotsChoice->addItem(windowText("daughters' best foals"));
        // Connected after the items are added: the first addItem on an empty combo box moves the
        // current index from -1 to 0, which would call dotsChanged while the window is still being
        // built.
        connect(m_dotsChoice, &QComboBox::currentIndexChanged, this,
                [this] { m_actions.dotsChanged(); });
        auto* dotsLabel = new QLabel(windowText("Plot &shows:"), window);
        dotsLabel->setBuddy(m_dotsChoice);
        row->addWidget(dotsLabel);
        row->addWidget(m_dotsChoice);
        row->addSpacing(12);
        m_daughterColumns = new QCheckBox(windowText("Dau&ghters' columns"), window);
        m_daughterColumns->setObjectName(QStringLiteral("daughterColumns"));
        // Set before the connection below, so restoring the kept choice neither writes it back nor
        // calls into the window.
        m_daughterColumns->setChecked(QSettings().value(kDaughterColumnsKey, false).toBool());
        connect(m_daughterColumns, &QCheckBox::toggled, this, [this](bool shown) {
            QSettings().setValue(kDaughterColumnsKey, shown);
            m_actions.daughterColumnsToggled();
        });
        row->addWidget(m_daughterColumns);
    }
    // The stretch takes the spare width and so pushes the count to the right edge.
    row->addStretch(1);
    m_count = new QLabel(window);
    m_count->setObjectName(QStringLiteral("count"));
    row->addWidget(m_count);
    layout->addLayout(row);
}

RankingFilter CandidateFiltersPanel::filter() const {
    RankingFilter filter;
    filter.band = m_band->band().band;
    filter.noCloseDuplicates = m_noCloseDuplicates->isChecked();
    // Spaces around the name do not count: "  abc " filters by "abc", and a box holding only
    // spaces gives an empty text.
    filter.text = m_filter[4]->text().trimmed();
    filter.showLeftOut = m_showLeftOut->isChecked();
    return filter;
}

bool CandidateFiltersPanel::daughterColumnsShown() const {
    return m_daughterColumns && m_daughterColumns->isChecked();
}

bool CandidateFiltersPanel::plotShowsDaughters() const {
    // Index 1 is the second item added in the constructor, so the order of the addItem calls must
    // stay as it is.
    return m_dotsChoice && m_dotsChoice->currentIndex() == 1;
}

// Only the band and the duplicates choice are stored. The name text and "Show left out" start
// afresh with each window.
void CandidateFiltersPanel::keep(const RankingFilter& filter) {
    QSettings settings;
    settings.setValue(kRankingBandKey, bandSpec(filter.band));
    settings.setValue(kNoCloseDuplicatesKey, filter.noCloseDuplicates);
}

void CandidateFiltersPanel::restoreSettings() {
    const QSettings settings;
    {
        // Silences the box so that no change is reported while the band is still the old one. A
        // handler that answered by calling keep() here would overwrite the saved band before it is
        // read below.
        const QSignalBlocker blocker(m_noCloseDuplicates);
        m_noCloseDuplicates->setChecked(settings.value(kNoCloseDuplicatesKey, false).toBool());
    }
    // A band that no longer reads (an edited settings file) leaves the boxes empty.
    const BandParse saved = parseBand(settings.value(kRankingBandKey).toString());
    m_band->show(saved.error.isEmpty() ? saved.band : Band{});
}
