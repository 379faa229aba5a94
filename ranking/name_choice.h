#pragma once

#include <QString>
#include <QStringList>

// The sire list name that Enter in the name box's list of completions chooses: the name
// highlighted in the list; else the list's only name, when it offers one; else what was typed.
QString enteredCompletion(const QString& highlighted, const QStringList& offered,
                          const QString& typed);
