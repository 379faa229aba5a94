/*
 * Checks that the breeder's notes survive the way to and from their JSON file, and that a file
 * which cannot be kept whole is refused rather than changed. The usual path is to put bytes into a
 * temporary folder, load them with BreederNotes::read, let a setter write the file again, and
 * check the result with a second read or with QJsonDocument. A setter returns an empty string on
 * success and otherwise the reason, leaving the notes in memory as they were. Damaged files go
 * through refusedProblem, which checks the refusal and hands the problem back for its text to be
 * compared. The tests share no state: each makes its own folders or works in memory.
 */
#include "notes/breeder_notes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include "notes/settings_notes.h"
#include "tests/test_support.h"

namespace {

// The keys season and colour are unknown to the program, one at the root and one inside a horse,
// so a rewrite that drops unknown keys is caught at both depths. Mare 85000 has no entry under
// horses, which gives a mare without a note.
const QByteArray kExample = R"({
  "version": 1,
  "myMares": [10000, 85000],
  "books": {"STAR ONE": 2},
  "horses": {
    "10000": {"name": "Harbour Parade", "leftOut": false, "mustBreed": true, "pin": "STAR TWO",
              "note": "keep her line", "colour": "bay"}
  },
  "stallions": {
    "STAR ONE": {"leftOut": true, "note": "book full in the game"}
  },
  "season": {"year": 2031}
})";

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The problem of a notes file holding bytes that the program cannot read: the notes read-only,
// the problem naming the file and line, a change refused with its message, and the file left as
// it was with no other file beside it. why names the case in a failure.
std::optional<FileError> refusedProblem(const QByteArray& bytes, qint64 line, const char* why) {
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    writeFile(path, bytes);
    BreederNotes notes = BreederNotes::read(path);
    EXPECT_TRUE(notes.readOnly()) << why;
    // found() tells that the file is there, not that it could be read, so it holds for a damaged
    // file too.
    EXPECT_TRUE(notes.found()) << why;
    // The checks below dereference the problem, so a missing one has to end the helper here.
    // ASSERT macros return without a value and cannot be used in a function that returns one,
    // hence the recorded failure and the nullopt.
    if (!notes.problem()) {
        ADD_FAILURE() << why << ": no problem";
        return std::nullopt;
    }
    EXPECT_EQ(notes.problem()->path(), path) << why;
    EXPECT_EQ(notes.problem()->line(), line) << why;
    // 5 is a valid horse ID, so the refusal comes from the read-only state and not from the value.
    const QString refused = notes.setMyMares({5});
    EXPECT_EQ(refused, "The notes are read-only until the file is mended or removed: " +
                           notes.problem()->message())
        << why;
    EXPECT_TRUE(refused.contains(QDir::toNativeSeparators(path))) << why;
    EXPECT_FALSE(notes.setHorse(7, HorseNote{"", true}).isEmpty()) << why;
    // Nothing half-read may stay: for a myMares list of 3 and "x", the 3 before the bad entry is
    // dropped, and the refused 5 must not have been added either.
    EXPECT_TRUE(notes.myMares().empty()) << why;
    // The comparison is by bytes, since some of the cases are not JSON at all.
    EXPECT_EQ(readFile(path), bytes) << why;
    EXPECT_EQ(filesIn(dir.path()), QStringList{"Quorvane.notes"}) << why;
    return notes.problem();
}

TEST(BreederNotesTest, ReadsTheKeysAndKeepsUnknownOnes) {
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    EXPECT_EQ(QFileInfo(path).fileName(), "Quorvane.notes");
    writeFile(path, kExample);
    BreederNotes notes = BreederNotes::read(path);
    // The streamed text is evaluated only when the assertion fails, that is when the notes are
    // read-only and have a problem to dereference.
    ASSERT_FALSE(notes.readOnly()) << notes.problem()->message().toStdString();
    EXPECT_TRUE(notes.found());
    EXPECT_EQ(notes.myMares(), (std::vector<qint32>{10000, 85000}));
    EXPECT_EQ(notes.books().value("STAR ONE"), 2);
    const HorseNote horse = notes.horse(10000);
    EXPECT_EQ(horse.name, "Harbour Parade");
    EXPECT_FALSE(horse.leftOut);
    EXPECT_TRUE(horse.mustBreed);
    EXPECT_EQ(horse.pin, "STAR TWO");
    EXPECT_EQ(horse.note, "keep her line");
    // The text lists the marks that are set: leftOut is false and leaves no trace, mustBreed comes
    // first and the pin follows after a comma.
    EXPECT_EQ(horse.marksText(), "must breed, pin STAR TWO");
    EXPECT_TRUE(notes.stallion("STAR ONE").leftOut);
    // Asking for a horse without an entry gives a blank note, not a failure, even though 85000 is
    // one of the mares.
    EXPECT_TRUE(notes.horse(85000).blank());

    // A change writes every key back, the unknown ones as they were, in UTF-8.
    HorseNote second;
    // The bytes are spelled out as UTF-8, so the test does not depend on the encoding of this
    // source: C3 89 is U+00C9, and C3 BC in the note is U+00FC.
    second.name = QString::fromUtf8("\xC3\x89toile");
    second.note = QString::fromUtf8("f\xC3\xBCr sp\xC3\xA4ter");
    EXPECT_EQ(notes.setHorse(85000, second), "");
    const QByteArray written = readFile(path);
    EXPECT_TRUE(written.contains("\n    ")) << "indented";
    EXPECT_TRUE(written.contains("f\xC3\xBCr sp\xC3\xA4ter"));
    // QJsonDocument reads the file here instead of BreederNotes, so a mistake that the notes'
    // writer and reader have in common cannot cancel itself out.
    const QJsonObject root = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(root.value("season").toObject().value("year").toInt(), 2031);
    // The change was made to horse 85000, so this unknown key of horse 10000 had to pass through a
    // rewrite that did not concern it.
    EXPECT_EQ(root.value("horses").toObject().value("10000").toObject().value("colour").toString(),
              "bay");
    EXPECT_EQ(root.value("version").toInt(), 1);

    const BreederNotes again = BreederNotes::read(path);
    EXPECT_EQ(again.horse(85000).note, second.note);
    EXPECT_EQ(again.horse(85000).name, second.name);
    EXPECT_EQ(again.horse(10000).pin, "STAR TWO");
    EXPECT_EQ(again.myMares(), notes.myMares());
    // A blank note removes the entry.
    BreederNotes removing = again;
    // The copy still writes to the same path as the notes it was taken from, which is where the
    // next line reads.
    EXPECT_EQ(removing.setHorse(85000, HorseNote()), "");
    EXPECT_EQ(BreederNotes::read(path).horses().count(85000), 0u);
}

// Texts that JSON must escape, and unknown values of every kind, come back from the file as they
// went in; the file is the same JSON as the keys say.
TEST(BreederNotesTest, EveryTextAndUnknownValueComesBack) {
    const QString texts[] = {
        "plain",
        "a \"quoted\" name",
        "back\\slash",
        "two\nlines\r\ttab",
        QString(QChar(1)) + "control",
        QString::fromUtf8("\xE2\x80\x9C"
                          "b\xC3\xA4r\xE2\x80\x9D \xF0\x9F\x90\x8E"),
        "",
    };
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    // Unknown values stand at the root, in a horse and in a stallion, and include null, a fraction
    // and a list within an object, so that a writer which handles just texts and whole numbers
    // fails.
    writeFile(path, R"({"later": {"a": [1, {"b": null}], "c": "d"}, "flag": false,
                        "horses": {"5": {"extra": [1.5, "x"], "more": {"y": null}}},
                        "stallions": {"S": {"since": 2030}}})");
    BreederNotes notes = BreederNotes::read(path);
    ASSERT_FALSE(notes.readOnly()) << notes.problem()->message().toStdString();
    for (int i = 0; i < int(std::size(texts)); ++i) {
        HorseNote note;
        note.name = texts[i];
        // The endings !, ? and # differ by field, so a text that lands in the wrong place is
        // noticed. They also keep the empty text in play: horse 106 has the note "!" and is
        // therefore not blank, and its stallion has the key "#".
        note.note = texts[i] + "!";
        note.pin = texts[i];
        ASSERT_EQ(notes.setHorse(100 + i, note), "");
        StallionNote stallion;
        stallion.note = texts[i] + "?";
        ASSERT_EQ(notes.setStallion(texts[i] + "#", stallion), "");
    }
    // The name with quotes is a key here, so keys must be escaped just as values are.
    ASSERT_EQ(notes.setBooks({{texts[1], 3}}), "");
    const QByteArray written = readFile(path);
    const BreederNotes again = BreederNotes::read(path);
    ASSERT_FALSE(again.readOnly()) << again.problem()->message().toStdString();
    for (int i = 0; i < int(std::size(texts)); ++i) {
        EXPECT_EQ(again.horse(100 + i).name, texts[i]) << i;
        EXPECT_EQ(again.horse(100 + i).note, texts[i] + "!") << i;
        EXPECT_EQ(again.stallion(texts[i] + "#").note, texts[i] + "?") << i;
    }
    EXPECT_EQ(again.books().value(texts[1]), 3);
    const QJsonObject root = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(root.value("later").toObject(),
              QJsonDocument::fromJson(R"({"a": [1, {"b": null}], "c": "d"})").object());
    EXPECT_EQ(root.value("flag"), QJsonValue(false));
    // Horse 5 has unknown keys and nothing else. Its entry must outlast the 15 rewrites above:
    // seven for horses, seven for stallions and one for the books.
    EXPECT_EQ(root.value("horses").toObject().value("5").toObject(),
              QJsonDocument::fromJson(R"({"extra": [1.5, "x"], "more": {"y": null}})").object());
    EXPECT_EQ(root.value("stallions").toObject().value("S").toObject().value("since").toInt(),
              2030);
    // One line for each horse: a person can find and mend one.
    EXPECT_TRUE(written.contains("\n        \"101\": {\"name\": \"a \\\"quoted\\\" name\", "))
        << written.toStdString();
}

// Text that is not valid UTF-16 (a surrogate that is not one of a pair, as a paste or an escape
// in the file may bring) is kept exactly: in the window's changes and from the file, in every text
// and key, and as the unknown values QJsonDocument writes. UTF-8 cannot hold it, so it is written
// as its escape.
TEST(BreederNotesTest, TextThatIsNotValidUtf16IsKeptExactly) {
    // High surrogates run from D800 to DBFF and low ones from DC00 to DFFF; a high one directly
    // followed by a low one is one character. Here pairHigh and low give 0x10000 + 0x3D * 0x400 +
    // 0x0E = 0x1F40E, which in UTF-8 is F0 9F 90 8E.
    const QChar high(char16_t(0xD800)), low(char16_t(0xDC0E)), pairHigh(char16_t(0xD83D));
    // The writer has to look at the next unit before it decides. In D800 D83D DC0E the first is
    // followed by another high one, so it is escaped alone, and the other two go out as one
    // character. In the last case the quote parts the two halves, so both are escaped.
    const struct {
        const char* why;
        QString text;
        QByteArray written;  // as the file holds it
    } cases[] = {
        {"a high one last", QString("a") + high, "a\\ud800"},
        {"a low one first", QString(low) + "b", "\\udc0eb"},
        {"a pair the wrong way round", QString(low) + pairHigh, "\\udc0e\\ud83d"},
        {"a high one before a pair", QString(high) + pairHigh + low, "\\ud800\xF0\x9F\x90\x8E"},
        {"a pair alone", QString(pairHigh) + low, "\xF0\x9F\x90\x8E"},
        {"a pair cut by a quote", QString(pairHigh) + "\"" + low, "\\ud83d\\\"\\udc0e"},
    };
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    writeFile(path, R"({"horses": {"1": {"note": "from the file \ud800", "said": "\udc00"}}})");
    BreederNotes notes = BreederNotes::read(path);
    ASSERT_FALSE(notes.readOnly()) << notes.problem()->message().toStdString();
    QMap<QString, int> books;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString& text = cases[i].text;
        HorseNote note;
        note.name = text;
        note.pin = text;
        note.note = text;
        // The IDs start at 10, so horse 1 from the file is left alone for the checks at the end.
        ASSERT_EQ(notes.setHorse(10 + i, note), "") << cases[i].why;
        StallionNote stallion;
        stallion.note = text;
        ASSERT_EQ(notes.setStallion(text, stallion), "") << cases[i].why;
        // Here the text is a map key, and the number i tells which case a key that comes back
        // belongs to.
        books.insert(text, i);
    }
    ASSERT_EQ(notes.setBooks(books), "");
    const QByteArray written = readFile(path);
    // Decoding turns an invalid sequence into U+FFFD, which encodes as EF BF BD, so the bytes come
    // back equal only if the file was valid UTF-8. A surrogate written out raw would fail here.
    EXPECT_EQ(QString::fromUtf8(written).toUtf8(), written) << "valid UTF-8";
    const BreederNotes again = BreederNotes::read(path);
    ASSERT_FALSE(again.readOnly()) << again.problem()->message().toStdString();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(again.horse(10 + i).name, c.text) << c.why;
        EXPECT_EQ(again.horse(10 + i).pin, c.text) << c.why;
        EXPECT_EQ(again.horse(10 + i).note, c.text) << c.why;
        EXPECT_EQ(again.stallion(c.text).note, c.text) << c.why;
        // The default is -1 because the first case has the value 0, and a lost key would otherwise
        // look like that case.
        EXPECT_EQ(again.books().value(c.text, -1), i) << c.why;
        // The pattern ends with the closing quote and brace, so a note with further text behind
        // the expected bytes does not match.
        EXPECT_TRUE(written.contains("\"note\": \"" + c.written + "\"}")) << c.why;
    }
    EXPECT_EQ(again.horse(1).note, QString("from the file ") + high);
    EXPECT_EQ(again.horse(1).other.value("said").toString(), QString(QChar(char16_t(0xDC00))));
    EXPECT_TRUE(written.contains(R"("note": "from the file \ud800", "said": "\udc00"})"))
        << written.toStdString();
    // Reading the file and writing it unchanged gives the same bytes, so repeated saves do not
    // make the file drift.
    EXPECT_EQ(again.toJson(), written);
}

// A stallion's entry reads only his mark and note: the keys only a horse has are his own
// unknown keys, kept and written back as they stand.
TEST(BreederNotesTest, AStallionKeepsTheKeysOnlyAHorseHas) {
    // For a horse, a number as pin and a list as name are wrong types and make the whole file
    // unreadable. Under stallions the same values must pass.
    const BreederNotes notes = BreederNotes::parse(
        R"({"stallions": {"STAR": {"leftOut": true, "pin": 3, "name": ["x"], "note": "old"}}})",
        QStringLiteral("Quorvane.notes"));
    ASSERT_FALSE(notes.readOnly());
    const StallionNote star = notes.stallion(QStringLiteral("STAR"));
    EXPECT_TRUE(star.leftOut);
    EXPECT_EQ(star.note, QStringLiteral("old"));
    // The keys come sorted, so name stands before pin although the file gives them the other way
    // round.
    EXPECT_EQ(star.other.keys(), QStringList({QStringLiteral("name"), QStringLiteral("pin")}));
    EXPECT_EQ(star.other.value(QStringLiteral("pin")).toInt(), 3);
    // The known keys are written first and the unknown ones after them by name, so the order
    // within an entry may change while the values do not.
    EXPECT_TRUE(notes.toJson().contains(
        R"("STAR": {"leftOut": true, "note": "old", "name": ["x"], "pin": 3})"))
        << notes.toJson().toStdString();
}

// A file the program cannot read: the message names the file and the place, the notes are
// read-only, and the file is never written over (nor a backup made).
TEST(BreederNotesTest, ADamagedFileIsLeftUntouched) {
    const struct {
        const char* why;
        QByteArray bytes;
        qint64 line;
        const char* problem;  // the start of the problem's text
    } cases[] = {
        {"not JSON", "{\n  \"myMares\": [1, 2,\n}\n", 3, "not JSON: "},
        {"not an object", "[1, 2]", 1, "the notes are not one JSON object"},
        {"a wrong type", "{\n  \"horses\": {\n    \"12\": {\"leftOut\": \"yes\"}\n  }\n}", 3,
         "at \"horses\" > \"12\" > \"leftOut\": true or false is expected"},
        {"a horse's name that is no text", R"({"horses": {"12": {"name": 5}}})", 1,
         "at \"horses\" > \"12\" > \"name\": a text \"...\" is expected"},
        {"a horse's must-breed mark that is no flag", R"({"horses": {"12": {"mustBreed": 1}}})", 1,
         "at \"horses\" > \"12\" > \"mustBreed\": true or false is expected"},
        {"a horse's pin that is no text", R"({"horses": {"12": {"pin": ["STAR"]}}})", 1,
         "at \"horses\" > \"12\" > \"pin\": a text \"...\" is expected"},
        {"a horse's note that is no text", R"({"horses": {"12": {"note": null}}})", 1,
         "at \"horses\" > \"12\" > \"note\": a text \"...\" is expected"},
        {"a stallion's mark that is no flag", R"({"stallions": {"STAR": {"leftOut": "no"}}})", 1,
         "at \"stallions\" > \"STAR\" > \"leftOut\": true or false is expected"},
        {"a stallion's note that is no text", R"({"stallions": {"STAR": {"note": 7}}})", 1,
         "at \"stallions\" > \"STAR\" > \"note\": a text \"...\" is expected"},
        {"a stallion that is no object", R"({"stallions": {"STAR": true}})", 1,
         "at \"stallions\" > \"STAR\": an object {...} is expected"},
        {"an ID that is no number", "{\n\"horses\": {\n\n\"Dancer\": {}}}", 4,
         "at \"horses\" > \"Dancer\": the key is not a horse ID"},
        {"a mare that is no ID", "{\"myMares\": [3, \"x\"]}", 1,
         "at \"myMares\" > \"entry 2\": a whole number from 1 up is expected"},
        {"a book below 0", "{\"books\": {\"STAR\": -1}}", 1,
         "at \"books\" > \"STAR\": a whole number from 0 up is expected"},
        {"a band that does not read", "{\"bands\": [\"DI:3-1\"]}", 1,
         "at \"bands\" > \"entry 1\": "},
        {"a newer version", "{\"version\": 2}", 1, "at \"version\": version 2 is newer"},
        {"a box that is no flag", "{\"showAfterEachExport\": 1}", 1,
         "at \"showAfterEachExport\": true or false is expected"},
        {"empty", "", 1, "not JSON: "},
    };
    for (const auto& c : cases) {
        const std::optional<FileError> problem = refusedProblem(c.bytes, c.line, c.why);
        // A nullopt has already been recorded as a failure in the helper; the test must stop here
        // because the next line dereferences it.
        ASSERT_TRUE(problem) << c.why;
        // Only the start is compared, since for broken JSON and for a band a more detailed reason
        // follows the fixed part.
        EXPECT_TRUE(problem->problem().startsWith(c.problem))
            << c.why << ": " << problem->problem().toStdString();
    }
}

// QJsonDocument keeps only the last of two equal keys, and two IDs of one number would be one
// horse: such a file is refused with the place and line of the second, and left untouched, as
// any other value the notes could not keep.
TEST(BreederNotesTest, AKeyOrAHorseIdGivenTwiceIsRefusedWithItsLine) {
    // The cases for a repeated key end with this text. A repeated horse ID has its own wording, as
    // its two keys may be spelt differently.
    const QString twice =
        QStringLiteral(": the key is given twice, and only one of the two could be kept");
    const struct {
        const char* why;
        QByteArray bytes;
        qint64 line;
        QString problem;
    } cases[] = {
        {"\"horses\" twice",
         "{\n    \"horses\": {\"1\": {\"note\": \"first\"}},\n    \"myMares\": [1],\n    "
         "\"horses\": "
         "{\"2\": {\"note\": \"second\"}}\n}\n",
         4, "at \"horses\"" + twice},
        {"an ID twice",
         "{\"horses\": {\n  \"5\": {\"note\": \"a\"},\n  \"5\": {\"note\": \"b\"}\n}}", 3,
         "at \"horses\" > \"5\"" + twice},
        {"0001 after 1",
         "{\"horses\": {\n  \"1\": {\"note\": \"a\"},\n  \"0001\": {\"note\": \"b\"}\n}}", 3,
         "at \"horses\" > \"0001\": the horse ID 1 is given twice (first as \"1\" on line 2), and "
         "only one of the two could be kept"},
        {"1 after 0001", "{\"horses\": {\n  \"0001\": {\"note\": \"a\"},\n\n  \"1\": {}\n}}", 4,
         "at \"horses\" > \"1\": the horse ID 1 is given twice (first as \"0001\" on line 2), and "
         "only "
         "one of the two could be kept"},
        {"a note twice",
         "{\"horses\": {\"7\": {\"note\": \"a\",\n \"leftOut\": true, \"note\": \"b\"}}}", 2,
         "at \"horses\" > \"7\" > \"note\"" + twice},
        {"a key of a value the program does not know",
         "{\"season\": {\"year\": 2031,\n\"year\": 2032}}", 2, "at \"season\" > \"year\"" + twice},
        {"in a list the program does not know", "{\"later\": [1, {\"a\": 1, \"a\": 2}]}", 1,
         "at \"later\" > \"entry 2\" > \"a\"" + twice},
        {"a stallion twice, once spelt with an escape",
         "{\"stallions\": {\"STAR\": {},\n\"\\u0053TAR\": {\"leftOut\": true}}}", 2,
         "at \"stallions\" > \"STAR\"" + twice},
        {"a book twice", "{\"books\": {\"STAR\": 1, \"STAR\": 2}}", 1,
         "at \"books\" > \"STAR\"" + twice},
    };
    for (const auto& c : cases) {
        const std::optional<FileError> problem = refusedProblem(c.bytes, c.line, c.why);
        ASSERT_TRUE(problem) << c.why;
        // The whole text is compared, because the place, the first spelling and its line are what
        // a person needs to mend the file.
        EXPECT_EQ(problem->problem(), c.problem) << c.why;
    }

    // The same key in two entries, and IDs that are other numbers, are no such thing.
    const BreederNotes apart = BreederNotes::parse(
        R"({"horses": {"1": {"note": "a"}, "10": {"note": "a"}, "100": {}}})", "Quorvane.notes");
    EXPECT_EQ(apart.horses().size(), 3u);
}

TEST(BreederNotesTest, AFileOver16MiBIsRefused) {
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    {
        // The inner block closes the file before it is read. Resizing sets the length without
        // writing 16 MiB of text, and as the content is no JSON, the size has to be checked before
        // the parser for the expected message to appear.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(BreederNotes::kMostBytes + 1));
    }
    BreederNotes notes = BreederNotes::read(path);
    ASSERT_TRUE(notes.readOnly());
    // 16 * 1024 * 1024 is 16777216, and the file is one byte longer, the smallest size that is
    // refused.
    EXPECT_EQ(notes.problem()->problem(),
              "the notes file is 16777217 bytes, more than the 16777216 (16 MiB) it may hold");
    EXPECT_FALSE(notes.setMyMares({1}).isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), BreederNotes::kMostBytes + 1);

    // Nor are notes written that would make such a file.
    QTemporaryDir other;
    const QString second = BreederNotes::fileIn(other.path());
    BreederNotes growing = BreederNotes::read(second);
    // The note alone is as long as the whole file may be, one byte for each x, so the JSON around
    // it takes the result over the limit.
    const QString refused = growing.setHorse(
        1, HorseNote{"", false, false, "", QString(BreederNotes::kMostBytes, u'x')});
    // The start and the end are checked apart, as the number of bytes between them depends on the
    // layout of the file.
    EXPECT_TRUE(refused.startsWith(shown(second) + ":\ncannot be written: the notes would be "))
        << refused.left(200).toStdString();
    EXPECT_TRUE(refused.endsWith(" bytes, more than the 16777216 (16 MiB) the file may hold"));
    // The refused note must not stay in memory either, or the next small change would fail because
    // of it.
    EXPECT_TRUE(growing.horses().empty());
    EXPECT_TRUE(filesIn(other.path()).isEmpty());
}

TEST(BreederNotesTest, EachChangeIsWrittenWholeWithTheFileBeforeKept) {
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    const QString backup = path + ".bak";
    BreederNotes notes = BreederNotes::read(path);
    EXPECT_FALSE(notes.found());
    // A missing file is no problem: the notes start blank and can be changed, unlike those of a
    // damaged file.
    EXPECT_FALSE(notes.readOnly());
    EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << "reading writes nothing";

    EXPECT_EQ(notes.setMyMares({3, 1}), "");
    // There was no file before this first write, so there is nothing to keep and no backup
    // appears.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"Quorvane.notes"});
    const QByteArray first = readFile(path);
    EXPECT_EQ(BreederNotes::read(path).myMares(), (std::vector<qint32>{3, 1}));

    StallionNote star;
    star.leftOut = true;
    EXPECT_EQ(notes.setStallion("STAR", star), "");
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Quorvane.notes", "Quorvane.notes.bak"}));
    // The backup holds the exact bytes from before the change, and so lies one change behind the
    // file.
    EXPECT_EQ(readFile(backup), first);
    EXPECT_TRUE(BreederNotes::read(path).stallion("STAR").leftOut);

    EXPECT_FALSE(BreederNotes::read(path).showAfterEachExport());
    // Setting the value it already has must succeed as well. The bytes are then taken as the state
    // that the next change has to leave in the backup.
    EXPECT_EQ(notes.setShowAfterEachExport(false), "");
    EXPECT_EQ(BreederNotes::read(path).showAfterEachExport(), false);
    const QByteArray second = readFile(path);

    QMap<QString, int> books{{"STAR", 3}};
    EXPECT_EQ(notes.setBooks(books), "");
    // The backup was replaced, not kept from the first time: it now holds the state just before
    // the books, which is why it reads back with none.
    EXPECT_EQ(readFile(backup), second);
    EXPECT_EQ(BreederNotes::read(path).books(), books);
    EXPECT_TRUE(BreederNotes::read(backup).books().isEmpty());

    // When the file before cannot be kept, nothing changes: neither the file nor the notes.
    QFile::remove(backup);
    // A folder with another folder inside stands where the backup should go, so it cannot be
    // replaced by a file or removed as an empty one. The old backup file has to go first, since
    // mkpath cannot make a folder in its place.
    ASSERT_TRUE(QDir().mkpath(backup + "/in the way"));
    const QByteArray before = readFile(path);
    const QString refused = notes.setMyMares({9});
    EXPECT_TRUE(refused.contains("cannot be written")) << refused.toStdString();
    // The notes in memory must go on matching the file; with {9} in memory, a later change of
    // another key would write the refused mares after all.
    EXPECT_EQ(notes.myMares(), (std::vector<qint32>{3, 1}));
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(BreederNotes::read(path).myMares(), (std::vector<qint32>{3, 1}));
}

// My mares and the kept bands move from the settings into the first data folder's notes, once;
// a second data folder starts blank, and each keeps its own notes.
TEST(BreederNotesTest, SettingsMoveOnceAndTwoDataFoldersStayApart) {
    QTemporaryDir settingsDir, first, second;
    // Settings in a file of their own keep the test away from the real settings of the person who
    // runs it.
    QSettings settings(settingsDir.filePath("settings.ini"), QSettings::IniFormat);
    // The IDs are not in rising order, so a move that sorts them would be noticed.
    const std::vector<qint32> mares{12, 7, 300};
    const std::vector<Band> bands{parseBand("DI:0-3").band, parseBand("DI:1-2,CD:0-1").band};
    PlanSettings(settings).setMares(mares);
    PlanSettings(settings).setOwnBands(bands);

    QString error;
    // This call finds mares and bands in the settings and no notes in the folder, so it moves
    // them; the calls after it must find the move already done.
    BreederNotes a = openBreederNotes(first.path(), settings, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(a.myMares(), mares);
    EXPECT_EQ(a.bands(), bands);
    // Written at once, and read back the same.
    const BreederNotes aRead = BreederNotes::read(BreederNotes::fileIn(first.path()));
    EXPECT_EQ(aRead.myMares(), mares);
    EXPECT_EQ(aRead.bands(), bands);

    BreederNotes b = openBreederNotes(second.path(), settings, &error);
    EXPECT_TRUE(b.myMares().empty());
    EXPECT_TRUE(b.bands().empty());
    // Opening a folder with nothing to move into it leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(BreederNotes::fileIn(second.path())));

    EXPECT_EQ(b.setMyMares({44}), "");
    HorseNote note;
    note.note = "only in the second";
    EXPECT_EQ(b.setHorse(44, note), "");
    EXPECT_EQ(a.setMyMares({12}), "");
    // The change to {12} must hold on reopening; a second move would bring 12, 7 and 300 back.
    EXPECT_EQ(openBreederNotes(first.path(), settings).myMares(), std::vector<qint32>{12});
    EXPECT_TRUE(openBreederNotes(first.path(), settings).horses().empty());
    EXPECT_EQ(openBreederNotes(second.path(), settings).myMares(), std::vector<qint32>{44});
    EXPECT_EQ(openBreederNotes(second.path(), settings).horse(44).note, "only in the second");

    // Settings with nothing to move are not written to.
    {
        QTemporaryDir emptyDir, third;
        const QString emptyFile = emptyDir.filePath("empty.ini");
        QSettings empty(emptyFile, QSettings::IniFormat);
        EXPECT_TRUE(openBreederNotes(third.path(), empty).myMares().empty());
        // QSettings may hold its changes back for a while. Writing them out now would create the
        // file if anything had been set, so its absence shows that nothing was.
        empty.sync();
        EXPECT_FALSE(QFile::exists(emptyFile));
        EXPECT_FALSE(QFile::exists(BreederNotes::fileIn(third.path())));
    }

    // A notes file removed by hand is not filled from the settings again.
    QFile::remove(BreederNotes::fileIn(first.path()));
    // A missing file alone does not start the move again, otherwise mares that were removed on
    // purpose would return.
    EXPECT_TRUE(openBreederNotes(first.path(), settings).myMares().empty());
}

TEST(BreederNotesTest, ARenamedHorseShowsWasName) {
    HorseNote marked;
    marked.name = "Harbour Parade";
    marked.leftOut = true;
    marked.note = "keep her line";
    EXPECT_EQ(marked.shownNote("Harbour Parade"), "keep her line");
    // The argument is the horse's present name. When it differs from the noted one, the old name
    // is put in front, so the reader sees that the note was made for another horse under this ID.
    EXPECT_EQ(marked.shownNote("New Filly"), "was Harbour Parade: keep her line");
    marked.note.clear();
    // Without a note the colon goes too, but the old name is still shown.
    EXPECT_EQ(marked.shownNote("New Filly"), "was Harbour Parade");
}

TEST(BreederNotesTest, MarksAndNoteHoldOnlyForTheNotedName) {
    BreederNotes notes;  // no file: changes are kept in memory only
    HorseNote named;
    named.name = "Harbour Parade";
    named.leftOut = true;
    named.pin = "STAR";
    named.note = "keep her line";
    ASSERT_EQ(notes.setHorse(10, named), "");
    // No name is given here, which makes the marks hold for whatever name horse 12 has.
    HorseNote nameless;
    nameless.mustBreed = true;
    ASSERT_EQ(notes.setHorse(12, nameless), "");

    // Under another name all four values fall away together, so a mark cannot pass to a new horse
    // that took over the ID. Horse 13 has no note and gives the same blank result.
    const struct {
        qint32 id;
        QString name;
        bool leftOut, mustBreed;
        QString pin, note;
    } cases[] = {
        {10, "Harbour Parade", true, false, "STAR", "keep her line"},
        {10, "New Filly", false, false, "", ""},
        {10, "harbour parade", false, false, "", ""},  // names compare exactly
        {12, "Whoever", false, true, "", ""},
        {13, "Not Noted", false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.id).arg(c.name).toStdString());
        const HorseNote held = notes.heldFor(c.id, c.name);
        EXPECT_EQ(held.leftOut, c.leftOut);
        EXPECT_EQ(held.mustBreed, c.mustBreed);
        EXPECT_EQ(held.pin, c.pin);
        EXPECT_EQ(held.note, c.note);
    }
}

}  // namespace
