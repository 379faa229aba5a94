/*
 * Keeps four text boxes and a box of named bands in step, in both directions. Choosing a name
 * writes that band's ends into the boxes; an edit parses all four again and moves the box of names
 * to the entry that matches. The list of bands starts with two presets and leaves out the entry
 * for the boxes' own band, so an entry's number must be shifted before it serves as a place in the
 * list.
 */
#include "ranking/band_editor.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

BandEditor::BandEditor(QWidget* parent, Options options)
    : QObject(parent),
      m_options(std::move(options)),
      m_named{classicBand(), dualQualifierBand()},
      m_choice(new QComboBox(parent)) {
    m_choice->setObjectName(m_options.choiceName);
    // activated comes from the user's choice alone, so when showChoice sets the entry the boxes
    // are not written again.
    connect(m_choice, &QComboBox::activated, this, &BandEditor::choice_Activated);
    const char* const names[4] = {"diFrom", "diTo", "cdFrom", "cdTo"};
    for (std::size_t i = 0; i < m_ends.size(); ++i) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QString::fromLatin1(names[i]));
        if (m_options.numbersOnly) {
            auto* validator = new QDoubleValidator(box);
            validator->setLocale(QLocale::c());
            validator->setNotation(QDoubleValidator::StandardNotation);
            box->setValidator(validator);
        }
        box->setPlaceholderText(m_options.placeholder);
        box->setMaximumWidth(m_options.boxWidth);
        connect(box, &QLineEdit::textChanged, this, &BandEditor::ends_Changed);
        m_ends[i] = box;
    }
    fillChoice();
}

void BandEditor::setOwnBands(std::vector<Band> bands) {
    // Cutting back to the two presets drops the own bands of an earlier call. fillChoice then
    // loses the selected entry, so showChoice has to find it again from the boxes.
    m_named.resize(2);
    m_named.insert(m_named.end(), bands.begin(), bands.end());
    fillChoice();
    showChoice();
}

void BandEditor::fillChoice() {
    const QSignalBlocker blocker(m_choice);
    m_choice->clear();
    if (m_options.ownFirst) m_choice->addItem(m_options.ownCaption);
    for (const Band& band : m_named) m_choice->addItem(bandCaption(band));
    if (!m_options.ownFirst) m_choice->addItem(m_options.ownCaption);
    for (int i = 0; i < m_choice->count(); ++i)
        m_choice->setItemData(i, m_choice->itemText(i), Qt::ToolTipRole);
}

const Band* BandEditor::bandAt(int index) const {
    // With the own entry first, entry 0 gives -1 and so no band, and entry 1 gives the first
    // preset. With it last, its number equals the size of m_named and fails the upper check.
    const int named = index - (m_options.ownFirst ? 1 : 0);
    if (named < 0 || named >= static_cast<int>(m_named.size())) return nullptr;
    return &m_named[static_cast<std::size_t>(named)];
}

int BandEditor::ownShown() const {
    // With the own entry first, entry 3 gives 3 - 1 - 2 = 0, the first own band. With it last and
    // two own bands, it is entry 4 and gives 2, which is out of range and so -1.
    const int own = m_choice->currentIndex() - (m_options.ownFirst ? 1 : 0) - 2;
    return own >= 0 && own < static_cast<int>(m_named.size()) - 2 ? own : -1;
}

BandParse BandEditor::band() const {
    return parseBandEnds(
        {m_ends[0]->text(), m_ends[1]->text(), m_ends[2]->text(), m_ends[3]->text()});
}

void BandEditor::show(const Band& band) {
    // While the boxes are written one by one they hold a mix of the old band and the new. The flag
    // holds back ends_Changed until the four are complete.
    m_showing = true;
    m_ends[0]->setText(bandEndText(band.di.lo));
    m_ends[1]->setText(bandEndText(band.di.hi));
    m_ends[2]->setText(bandEndText(band.cd.lo));
    m_ends[3]->setText(bandEndText(band.cd.hi));
    m_showing = false;
    ends_Changed();
}

void BandEditor::choice_Activated(int index) {
    if (const Band* band = bandAt(index)) show(*band);
}

void BandEditor::ends_Changed() {
    if (m_showing) return;
    showChoice();
    emit changed();
}

void BandEditor::showChoice() {
    const BandParse parsed = band();
    int index = m_options.ownFirst ? 0 : m_choice->count() - 1;
    if (parsed.error.isEmpty() || m_options.badEndsOpen) {
        // The first equal band wins, so a preset is shown before an own band that equals it too.
        for (int i = 0; i < m_choice->count(); ++i) {
            const Band* named = bandAt(i);
            if (named && *named == parsed.band) {
                index = i;
                break;
            }
        }
    }
    const QSignalBlocker blocker(m_choice);
    m_choice->setCurrentIndex(index);
}
