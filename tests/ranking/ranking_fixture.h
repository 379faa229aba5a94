#pragma once

#include <QByteArray>
#include <QStringList>

#include "dosage/chef_table.h"

// The worked-example chef rows (ALPHA B2; BRAVO I1 C1; CHARLIE B1 I1; DELTA S2; ECHO C1 P1)
// padded to 200 rows with names that no test uses.
ChefTable exampleTable();

// ALPHA, BRAVO, CHARLIE, DELTA, ECHO and a name the table lacks.
const QStringList& exampleNames();

// The four CRLF-ended lines of horse id: "NAME id", age 2 + id % 19, the sex given; her sire
// (and his sire CHARLIE) and her dam-sire as given, the other ancestors named after the id.
QByteArray horseLines(int id, const QByteArray& sex, const QString& sire, const QString& damSire);

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "ranking/ranking.h"

// A candidate given as its texts, for the tests of tables and outputs.
struct TextCandidate {
    QString name;
    QString age;
    QString sex;
    AncestorNames line;
};

// A source whose row with index i shows candidates[i].
class TextSource : public RankingSource {
public:
    std::vector<TextCandidate> candidates;

    void appendName(QString& text, const RankingRow& row) const override;
    void appendAge(QString& text, const RankingRow& row) const override;
    void appendSex(QString& text, const RankingRow& row) const override;
    void appendAncestor(QString& text, const RankingRow& row, int k) const override;
};

// Rows over a TextSource, one a candidate.
struct TextRows {
    std::shared_ptr<TextSource> source = std::make_shared<TextSource>();
    RankingRows rows;

    // Adds a row for the candidate whose foal has the profile (its figures those of a grid with
    // the profile in the sire's row, as the main window computes them) and the duplicates of the
    // candidate's line; returns it.
    RankingRow& add(TextCandidate candidate, const Profile& profile = {}, qint32 id = 0);
    // Gives candidate i another ancestor in chart slot k, and its row the duplicates that follow.
    void setAncestor(std::size_t i, int k, const QString& name);
    void setLine(std::size_t i, const AncestorNames& line);
    const TextCandidate& candidate(std::size_t i) const { return source->candidates[i]; }
};

// Mares whose foals have these DIs: B 5, 3 or 1 with S 2 give 2.5, 1.5 and 0.5; no points none.
// Mare i (from 1) is "MARE i" with ID i.
TextRows rowsWithDi(std::initializer_list<std::optional<double>> dis);
