#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "breeding/breeding_record.h"
#include "dosage/pedigree_text.h"

class QAction;
class QKeySequence;
class QWidget;

// What the added windows need of the main window: show a horse or a mating, tell which horse is
// shown, offer a menu entry. The main window implements it; the additions never reach into the
// main window's boxes, so they can be wired and tested over a fake of this.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // Looks up the horse with this ID as GO does, and brings the main window forward.
    virtual void openHorse(qint32 id) = 0;
    // Shows a hypothetical foal of the seven sire-line names as "Hypo Mate" leaves it, and brings
    // the main window forward.
    virtual void openMating(const std::array<QString, 7>& names) = 0;
    // The ID the last lookup asked for while the chart still shows it; 0 when none.
    virtual qint32 shownId() const = 0;
    // The record of the horse the chart shows; none for a foal, nothing or a failed lookup.
    virtual std::optional<BreedingRecord> shownHorse() const = 0;
    // The horse or foal as the window shows it.
    virtual PedigreeView shownPedigree() const = 0;
    // The background of the horse's box as shown.
    virtual QColor horseColour() const = 0;
    // Adds an entry to the window's right-click menu, with a function key that works anywhere in
    // the window. Returns the entry (owned by the window).
    virtual QAction* addMenuAction(const QString& text, const QKeySequence& key,
                                   std::function<void()> handler) = 0;
    // The main window: the added windows' parent, the one they open beside.
    virtual QWidget* widget() = 0;
};
