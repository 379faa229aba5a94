/*
 * Gives the headings and cell texts for a list of horses found by name; the headings stand in the
 * order of FoundColumn, so one column number picks a heading and its text.
 */
#include "finder/found_horses.h"

#include "breeding/stud_book.h"

QStringList foundHeadings() {
    return {QStringLiteral("ID"),  QStringLiteral("Name"), QStringLiteral("Age"),
            QStringLiteral("Sex"), QStringLiteral("Sire"), QStringLiteral("Dam-Sire")};
}

QString foundText(const StudBook& book, qsizetype r, FoundColumn column) {
    switch (column) {
        case FoundColumn::Id: return QString::number(book.id(r));
        case FoundColumn::Name: return book.text(book.name(r));
        case FoundColumn::Age: return book.text(book.age(r));
        case FoundColumn::Sex: return book.text(book.sex(r));
        case FoundColumn::Sire: return book.text(book.line(r)[0]);
        case FoundColumn::DamSire: return book.text(book.line(r)[2]);
    }
    // Reached only by a value that is no FoundColumn.
    return {};
}
