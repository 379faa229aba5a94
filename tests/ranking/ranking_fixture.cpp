#include "tests/ranking/ranking_fixture.h"

ChefTable exampleTable() {
    ChefTable table(kChefRows);
    for (int i = 0; i < kChefRows; ++i) {
        table[i].name = QStringLiteral("UNUSED %1").arg(i);
        table[i].points = {0, 0, 1, 1, 0};
    }
    table[0] = {QStringLiteral("ALPHA"), {2, 0, 0, 0, 0}};
    table[1] = {QStringLiteral("BRAVO"), {0, 1, 1, 0, 0}};
    table[2] = {QStringLiteral("CHARLIE"), {1, 1, 0, 0, 0}};
    table[3] = {QStringLiteral("DELTA"), {0, 0, 0, 2, 0}};
    table[4] = {QStringLiteral("ECHO"), {0, 0, 1, 0, 1}};
    return table;
}

const QStringList& exampleNames() {
    static const QStringList names = {QStringLiteral("ALPHA"),   QStringLiteral("BRAVO"),
                                      QStringLiteral("CHARLIE"), QStringLiteral("DELTA"),
                                      QStringLiteral("ECHO"),    QStringLiteral("ZULU")};
    return names;
}

QByteArray horseLines(int id, const QByteArray& sex, const QString& sire, const QString& damSire) {
    const QByteArray n = QByteArray::number(id);
    return n + ",\"NAME " + n + "\"," + QByteArray::number(2 + id % 19) + "," + sex + "\r\n" + n +
           "," + sire.toLatin1() + ",CHARLIE,SDS " + n + ",SSS " + n + "\r\n" + n + "," +
           damSire.toLatin1() + ",DSS " + n + ",0,0\r\n" + n + ",DDS " + n + ",0,0,Bay\r\n";
}
