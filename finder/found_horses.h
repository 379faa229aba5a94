#pragma once

#include <QString>
#include <QStringList>

class StudBook;

// The columns of a list of horses found by name, shared by the find window and the command line.
enum class FoundColumn { Id, Name, Age, Sex, Sire, DamSire };
inline constexpr int kFoundColumns = 6;

// "ID", "Name", "Age", "Sex", "Sire", "Dam-Sire".
QStringList foundHeadings();

// The text of record r's column as read from the file (the ID as a number).
QString foundText(const StudBook& book, qsizetype r, FoundColumn column);
