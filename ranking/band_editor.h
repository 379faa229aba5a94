#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <vector>

#include "dosage/band.h"

class QComboBox;
class QLineEdit;
class QWidget;

// The editor of a target band that best mates and the plan share: a box of named bands (the
// classic and dual-qualifier presets, then the breeder's own bands) with one entry for a band of
// the four boxes' own, and the four boxes of the band's ends (DI from, DI to, CD from, CD to,
// named diFrom, diTo, cdFrom and cdTo), read by the one parse (parseBandEnds). Choosing a named
// band writes its ends into the boxes; the box of names always shows the band the four boxes hold,
// or the own entry. The window lays the controls out with its labels. Owned by the window.
class BandEditor : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString choiceName;        // the box of names' objectName
        QString ownCaption;        // the entry for a band of the boxes' own
        bool ownFirst = false;     // that entry first, else after the named bands
        bool numbersOnly = false;  // the boxes take numbers only
        // An end that is no number yet (a lone minus sign) counts as open in choosing the entry
        // shown, else the own entry is shown.
        bool badEndsOpen = false;
        QString placeholder;  // shown in an empty box
        int boxWidth = 60;    // the boxes' widest
    };

    BandEditor(QWidget* parent, Options options);

    QComboBox* choice() const { return m_choice; }
    QLineEdit* end(int which) const { return m_ends[static_cast<std::size_t>(which)]; }

    // The breeder's own bands, named after the presets.
    void setOwnBands(std::vector<Band> bands);
    // The band the four boxes give, with the problem of an end that is no number or of the band.
    BandParse band() const;
    // Writes the band's ends into the boxes, then says changed() once.
    void show(const Band& band);
    // The place among the own bands of the entry shown, or -1 for a preset or the own entry.
    int ownShown() const;

signals:
    // The band of the boxes changed: typed, chosen or shown.
    void changed();

private:
    void choice_Activated(int index);
    void ends_Changed();
    // The named band of an entry; none for the own entry.
    const Band* bandAt(int index) const;
    void fillChoice();
    void showChoice();

    Options m_options;
    std::vector<Band> m_named;  // the presets, then the own bands
    QComboBox* m_choice;
    std::array<QLineEdit*, 4> m_ends{};
    bool m_showing = false;  // the boxes are being written from a band
};
