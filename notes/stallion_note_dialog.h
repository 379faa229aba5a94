#pragma once

#include <QString>
#include <functional>
#include <memory>

class BreederNotes;
class QMenu;
class QWidget;

// Adds to menu the entries of a sire-list stallion's marks: "Leave out" (ticked while he is left
// out) and "Note..." (a dialog over parent), each "Leave out NAME" and "Note on NAME..." when
// withName. An entry writes the change to notes, then calls changed with why nothing changed, or
// the empty text.
void addStallionNoteEntries(QMenu* menu, QWidget* parent, std::shared_ptr<BreederNotes> notes,
                            const QString& name, bool withName,
                            std::function<void(const QString& problem)> changed);
