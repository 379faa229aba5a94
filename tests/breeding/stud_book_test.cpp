#include "breeding/stud_book.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "breeding/name_match.h"
#include "breeding/record_reader.h"
#include "shared/file_error.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"

namespace {

// Chunk files written directly (no cut): file k gets chunks[k], the rest are empty.
struct Chunks {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    explicit Chunks(const std::vector<QByteArray>& chunks) {
        QDir().mkpath(paths.chunkDir());
        for (int k = 0; k < 9; ++k)
            writeFile(paths.chunkFile(k),
                      k < int(chunks.size()) ? chunks[size_t(k)] : QByteArray());
    }
};

QByteArray record(const QByteArray& id, const QByteArray& name, const QByteArray& sire = "SIRE",
                  const QByteArray& damSire = "DAMSIRE") {
    return TestRecord{.id = id, .name = name, .sire = sire, .damSire = damSire}.bytes();
}

// Every record as "chunk|id|name|age|sex|the seven ancestors", then each problem's message.
QStringList entries(const StudBook& book) {
    QStringList out;
    for (qsizetype i = 0; i < book.size(); ++i) {
        QStringList fields{QString::number(book.chunk(i)), QString::number(book.id(i)),
                           book.text(book.name(i)), book.text(book.age(i)), book.text(book.sex(i))};
        for (qint32 name : book.line(i)) fields << book.text(name);
        out << fields.join(u'|');
    }
    for (const FileError& e : book.problems()) out << e.message();
    return out;
}

// The same, read record by record with the breeding record reader, each file up to its first
// problem.
QStringList readerEntries(const DataPaths& paths) {
    QStringList out, problems;
    for (int k = 0; k < 9; ++k) {
        try {
            BreedingRecordReader reader(paths.chunkFile(k));
            BreedingRecord r;
            while (reader.next(r)) {
                QStringList fields{QString::number(k), QString::number(r.id), r.name, r.age, r.sex};
                for (const QString& name : sireLine(r)) fields << name;
                out << fields.join(u'|');
            }
        } catch (const FileError& e) {
            problems << e.message();
        }
    }
    return out + problems;
}

}  // namespace

// The book holds every record of the chunks as the record reader reads it, and each file's
// problem with the records before it.
TEST(StudBook, ReadsEveryRecordAsTheRecordReaderDoes) {
    const QByteArray plain = record("1", "ZARIDOR") + record("2", "CAF\xC9 NOIR");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"plain records", plain},
        {"LF line ends and no last line end", QByteArray(plain).replace("\r\n", "\n").chopped(1)},
        {"a quoted name with a comma", record("3", "RAIN, OR SHINE")},
        {"a doubled quote", record("4", "SAY \"\"HI\"\"")},
        {"blanks around fields",
         "5 , \"  NAME  \" ,3 , Colt \r\n5, SIRE  ,SS,SDS,SSS\r\n"
         "5,\tDAMSIRE\t,DSS,0,0\r\n5,DDS,0,0,Bay\r\n"},
        {"text after a closing quote",
         "6,\"NAME\"xx,3,Colt\r\n6,\"SIRE\" (IRE),SS,SDS,SSS\r\n"
         "6,DS,DSS,0,0\r\n6,DDS,0,0,Bay\r\n"},
        {"a quoted ID",
         "\"7\",NAME,3,Colt\r\n7,SIRE,SS,SDS,SSS\r\n7,DS,DSS,0,0\r\n7,DDS,0,0,Bay\r\n"},
        {"a record on other lines",
         "8,NAME,\r\n3,Colt\r\n8,SIRE,SS,SDS,SSS\r\n8,DS,DSS,0,0\r\n"
         "8,DDS,0,0,Bay\r\n"},
        {"an empty line between records", record("9", "A") + "\r\n" + record("10", "B")},
        {"a lone CR ends a line", "11,NAME,3,Colt\r12x\r\n"},
        {"a quoted name over two lines", record("12", "TWO\r\nLINES")},
        {"empty fields", "13,,,\r\n13,,SS,SDS,SSS\r\n13,,DSS,0,0\r\n13,DDS,0,0,Bay\r\n"},
        {"a signed ID",
         "+14,NAME,3,Colt\r\n14,SIRE,SS,SDS,SSS\r\n14,DS,DSS,0,0\r\n14,DDS,0,0,Bay\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Chunks chunks({plain, c.bytes, plain});
        EXPECT_EQ(entries(StudBook::fromChunks(chunks.paths)), readerEntries(chunks.paths));
    }
}

// Awkward lines of every kind come out as the record reader reads them.
TEST(StudBook, ReadsAwkwardLinesAsTheRecordReaderDoes) {
    const QByteArray rest = "\r\n1,SIRE,SS,SDS,SSS\r\n1,DAMSIRE,DSS,0,0\r\n1,DDS,0,0,Bay\r\n";
    const QByteArray longName(150, 'L');  // a line longer than the masks look ahead
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a quoted empty name", "1,\"\",3,Colt" + rest},
        {"a quoted last field", "1,NAME,3,\"Colt\"" + rest},
        {"a quoted last field with a comma", "1,NAME,3,\"Co,lt\"" + rest},
        {"a quoted ID and age", "\"1\",NAME,\"3\",Colt" + rest},
        {"a quote inside an unquoted name", "1,AB\"C,3,Colt" + rest},
        {"a quote at an unquoted name's end", "1,ABC\",3,Colt" + rest},
        {"a blank after a closing quote", "1,\"NAME\" ,3,Colt" + rest},
        {"a blank before an opening quote", "1, \"NAME\",3,Colt" + rest},
        {"a tab before a comma", "1,NAME\t,3,Colt" + rest},
        {"a blank at the line's start", " 1,NAME,3,Colt" + rest},
        {"a blank at the line's end", "1,NAME,3,Colt " + rest},
        {"blanks inside a name", "1,A  B C,3,Colt" + rest},
        {"a comma at the line's end", "1,NAME,3,Colt," + rest},
        {"three fields", "1,NAME,3" + rest},
        {"five fields", "1,NAME,3,Colt,X" + rest},
        {"an unclosed quote", "1,\"NAME,3,Colt" + rest},
        {"three quotes", "1,\"NA\"ME\",3,Colt" + rest},
        {"a doubled quote at a name's end", "1,\"NAME\"\"\",3,Colt" + rest},
        {"an eight-digit ID",
         "12345678,NAME,3,Colt\r\n12345678,S,SS,SDS,SSS\r\n"
         "12345678,D,DSS,0,0\r\n12345678,DDS,0,0,Bay\r\n"},
        {"a nine-digit ID",
         "123456789,NAME,3,Colt\r\n123456789,S,SS,SDS,SSS\r\n"
         "123456789,D,DSS,0,0\r\n123456789,DDS,0,0,Bay\r\n"},
        {"a ten-digit ID",
         "1234567890,NAME,3,Colt\r\n1,S,SS,SDS,SSS\r\n"
         "1,D,DSS,0,0\r\n1,DDS,0,0,Bay\r\n"},
        {"leading zeros",
         "0001,NAME,3,Colt\r\n01,S,SS,SDS,SSS\r\n1,D,DSS,0,0\r\n1,DDS,0,0,Bay\r\n"},
        {"a letter in the ID", "1a,NAME,3,Colt" + rest},
        {"a colon in the ID", "1:,NAME,3,Colt" + rest},
        {"a long name", "1," + longName + ",3,Colt" + rest},
        {"a long quoted name with commas",
         "1,\"" + QByteArray(70, 'Q') + "," + QByteArray(70, 'R') + "\",3,Colt" + rest},
        {"a line of 127 bytes", "1," + QByteArray(118, 'N') + ",3,Colt" + rest},
        {"a line of 128 bytes", "1," + QByteArray(119, 'N') + ",3,Colt" + rest},
        {"a lone CR in the last field", "1,NAME,3,Co\rlt" + rest},
        {"a CR before the line's CR", "1,NAME,3,Colt\r" + rest},
        {"a blank line", "1,NAME,3,Colt" + rest + "   \r\n"},
        {"a last line without its line end", ("1,NAME,3,Colt" + rest).chopped(2)},
        {"fields empty but for the ID", "1,,,\r\n1,,,,\r\n1,,,,\r\n1,,,,\r\n"},
    };
    const QByteArray plain = record("7", "PLAIN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Chunks chunks({c.bytes, plain + c.bytes + plain});
        EXPECT_EQ(entries(StudBook::fromChunks(chunks.paths)), readerEntries(chunks.paths));
    }
}

// A chunk of many megabytes: its lines cross the reader's buffer at every offset.
TEST(StudBook, ReadsALargeChunkAsTheRecordReaderDoes) {
    QByteArray chunk;
    for (int i = 1; chunk.size() < 3 * 1024 * 1024; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray name = QByteArray(i % 23, 'A' + char(i % 26)) + n;
        chunk += (i % 3 ? n + ",\"" + name + "\"" : n + "," + name) + "," +
                 QByteArray::number(i % 30) + ",Mare\r\n" + n + ",SIRE " + QByteArray(i % 97, 'S') +
                 ",SS,SDS,SSS\r\n" + n + ",DAM SIRE,DSS,0,0\r\n" + n + ",DDS,0,0,\"Place, " +
                 QByteArray(i % 7, 'P') + "\"\r\n";
    }
    const Chunks crlf({chunk});
    EXPECT_EQ(entries(StudBook::fromChunks(crlf.paths)), readerEntries(crlf.paths));
    const Chunks lf({QByteArray(chunk).replace("\r\n", "\n")});
    EXPECT_EQ(entries(StudBook::fromChunks(lf.paths)), readerEntries(lf.paths));
}

// Names are folded for matching as nameContains folds them, for every Latin-1 character.
TEST(StudBook, MatchesEveryLatin1CharacterAsNameContains) {
    QByteArray chunk;
    QStringList names;
    for (int c = 1; c < 256; ++c) {
        if (c == '\n' || c == '\r' || c == '"') continue;
        // Long enough that the character falls in the second piece of the name, too.
        const QByteArray name =
            "X" + QByteArray(1, char(c)) + QByteArray(c % 20, 'y') + QByteArray(1, char(c)) + "Z";
        names << QString::fromLatin1(name);
        chunk += record(QByteArray::number(c), name);
    }
    const Chunks chunks({chunk});
    const StudBook index = StudBook::fromChunks(chunks.paths);
    ASSERT_EQ(index.size(), names.size());
    for (int c = 1; c < 256; ++c) {
        for (const QChar typed : {QChar(c), QChar(c).toUpper(), QChar(c).toLower()}) {
            std::vector<qsizetype> expected;
            for (qsizetype i = 0; i < names.size(); ++i)
                if (nameContains(names[i], QString(typed))) expected.push_back(i);
            EXPECT_EQ(index.matching(QString(typed)), expected) << "character " << c;
        }
    }
}

// A malformed record ends its file: the records before it stay, the next file is read, and a
// lookup of an ID of that file gives the problem unless its record came before it.
TEST(StudBook, AMalformedChunkNamesTheFileAndLineAndKeepsTheRest) {
    const Chunks chunks({record("1", "A"),
                         record("10000", "B") + "10001,NAME,3,Colt\r\n10001,SIRE,SS\r\n",
                         record("20000", "C")});
    const StudBook book = StudBook::fromChunks(chunks.paths);
    ASSERT_EQ(book.problems().size(), 1u);
    const FileError& e = book.problems().front();
    EXPECT_EQ(e.path(), chunks.paths.chunkFile(1));
    EXPECT_EQ(e.line(), 6);
    EXPECT_EQ(book.size(), 3);
    EXPECT_EQ(book.lookUp(10000)->name, QStringLiteral("B"));
    EXPECT_EQ(book.lookUp(20000)->name, QStringLiteral("C"));
    EXPECT_EQ(thrownFileError([&] { book.lookUp(10005); }).message(), e.message());
    EXPECT_FALSE(book.lookUp(5).has_value());
    EXPECT_EQ(book.problemFor(5), nullptr);

    // A missing chunk file is a problem of its own IDs only.
    QFile::remove(chunks.paths.chunkFile(2));
    const StudBook missing = StudBook::fromChunks(chunks.paths);
    ASSERT_EQ(missing.problems().size(), 2u);
    EXPECT_EQ(missing.problems()[1].path(), chunks.paths.chunkFile(2));
    EXPECT_EQ(missing.problemFor(20000), &missing.problems()[1]);
}

// A lookup reads the chunk its ID names and takes the first record with the ID there.
TEST(StudBook, KnowsWhichRecordsALookupReaches) {
    const Chunks chunks(
        {record("1", "ONE") + record("12345", "IN THE WRONG CHUNK") + record("1", "ONE AGAIN") +
             record("2", "TWO"),
         record("10001", "FIRST") + record("10000", "DOWN") + record("10001", "REPEATED"),
         {},
         {},
         {},
         {},
         {},
         {},
         record("80000", "EIGHT") + record("100000", "SIX DIGITS")});
    const StudBook index = StudBook::fromChunks(chunks.paths);
    QStringList got;
    for (qsizetype i = 0; i < index.size(); ++i)
        got << index.text(index.name(i)) + (index.reachable(i) ? " yes" : " no");
    EXPECT_EQ(got,
              (QStringList{"ONE yes", "IN THE WRONG CHUNK no", "ONE AGAIN no", "TWO yes",
                           "FIRST yes", "DOWN yes", "REPEATED no", "EIGHT yes", "SIX DIGITS yes"}));
    // The index of IDs reaches exactly those.
    const struct {
        qint32 id;
        const char* name;  // nullptr: none
    } lookups[] = {{1, "ONE"},      {2, "TWO"},       {12345, nullptr},       {10001, "FIRST"},
                   {10000, "DOWN"}, {80000, "EIGHT"}, {100000, "SIX DIGITS"}, {3, nullptr}};
    for (const auto& l : lookups) {
        const qsizetype r = index.find(l.id);
        EXPECT_EQ(r < 0 ? "none" : index.text(index.name(r)).toStdString(),
                  l.name ? l.name : "none")
            << l.id;
    }
}

TEST(StudBook, MatchesPartsOfNamesIgnoringCase) {
    const Chunks chunks({record("1", "ZARIDOR") + record("2", "BORA BORA") +
                             record("3", "CAF\xC9 NOIR") + record("4", "Little Dorrit"),
                         record("10000", "DORADO")});
    const StudBook index = StudBook::fromChunks(chunks.paths);
    const struct {
        QString text;
        QList<qint32> ids;
    } cases[] = {
        {"dor", {1, 4, 10000}},
        {"DOR", {1, 4, 10000}},
        {"or", {1, 2, 4, 10000}},   // BORA BORA counts once
        {"orb", {}},                // ZARIDOR + BORA: never across two names
        {"caf\u00e9", {3}},         // é matches É
        {"\u0100", {}},             // beyond Latin-1: in no name
        {"", {1, 2, 3, 4, 10000}},  // everything
        {"e d", {4}},
        {"DORRIT", {4}},
        {"ZARIDORX", {}},
    };
    for (const auto& c : cases) {
        QList<qint32> ids;
        for (qsizetype row : index.matching(c.text)) ids << index.id(row);
        EXPECT_EQ(ids, c.ids) << c.text.toStdString();
    }
}

// The search agrees with a plain case-insensitive scan of the names on many names.
TEST(StudBook, AgreesWithAPlainScan) {
    QByteArray chunk;
    const char* parts[] = {"AMBER", "bra", "C\xC9", "dUSK", "Ember", "fa"};
    QStringList names;
    for (int i = 1; i <= 500; ++i) {
        const QByteArray name =
            QByteArray(parts[i % 6]) + parts[(i / 6) % 6] + " " + QByteArray::number(i % 37);
        names << QString::fromLatin1(name);
        chunk += record(QByteArray::number(i), name);
    }
    const Chunks chunks({chunk});
    const StudBook index = StudBook::fromChunks(chunks.paths);
    for (const QString text : {"a", "BRA", "\u00e9d", "ER A", "1", "sK", "x", "ae", "MBERF"}) {
        std::vector<qsizetype> expected;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].contains(text, Qt::CaseInsensitive)) expected.push_back(i);
        EXPECT_EQ(index.matching(text), expected) << text.toStdString();
    }
}

// Several chunk files of many records, some empty between them: the index holds them in file
// order and matches across all of them; the first bad file in order is the one named.
TEST(StudBook, ReadsSeveralBigChunksInFileOrder) {
    std::vector<QByteArray> files(9);
    QStringList names;
    for (int k : {0, 3, 4, 8}) {
        for (int i = 1; files[size_t(k)].size() < 400 * 1024; ++i) {
            const QByteArray name = "HORSE " + QByteArray::number(k) + "-" + QByteArray::number(i);
            files[size_t(k)] += record(QByteArray::number(k * 10000 + i), name);
            names << QString::fromLatin1(name);
        }
    }
    const Chunks chunks(files);
    const StudBook index = StudBook::fromChunks(chunks.paths);
    EXPECT_EQ(entries(index), readerEntries(chunks.paths));
    ASSERT_EQ(index.size(), names.size());
    // Matches in every file, in file order.
    std::vector<qsizetype> expected;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].contains(QStringLiteral("-17"))) expected.push_back(i);
    EXPECT_EQ(index.matching(QStringLiteral("-17")), expected);
    EXPECT_EQ(index.text(index.name(expected.back())).left(8), QStringLiteral("HORSE 8-"));
    EXPECT_TRUE(index.reachable(index.size() - 1));

    files[8] += "BAD\r\n";
    files[3] += "BAD\r\n";
    const Chunks bad(files);
    const StudBook badBook = StudBook::fromChunks(bad.paths);
    ASSERT_EQ(badBook.problems().size(), 2u);
    EXPECT_EQ(badBook.problems()[0].path(), bad.paths.chunkFile(3));
    EXPECT_EQ(badBook.problems()[1].path(), bad.paths.chunkFile(8));
    EXPECT_EQ(badBook.size(), index.size());
}

// The shelf reads the chunk files once and keeps the book until they are cut again; the check
// runs before every book, and a refusal keeps nothing from being read later.
TEST(StudBookShelf, ReadsOnceUntilReplacedAndChecksEachTime) {
    const Chunks chunks({record("1", "FIRST")});
    bool refuse = false;
    StudBookShelf shelf(chunks.paths, [&] {
        if (refuse) throw FileError(chunks.paths.breedingFile(), 0, QStringLiteral("mixed"));
    });
    EXPECT_EQ(shelf.kept(), nullptr);
    const std::shared_ptr<const StudBook> first = shelf.book();
    EXPECT_EQ(shelf.book(), first);
    EXPECT_EQ(shelf.builds(), 1);

    writeFile(chunks.paths.chunkFile(0), record("1", "SECOND"));
    EXPECT_EQ(first->lookUp(1)->name, QStringLiteral("FIRST"));
    EXPECT_EQ(shelf.book()->lookUp(1)->name, QStringLiteral("FIRST"));
    refuse = true;
    EXPECT_EQ(thrownFileError([&] { shelf.book(); }).problem(), QStringLiteral("mixed"));
    shelf.replaced();
    EXPECT_EQ(shelf.generation(), 1);
    EXPECT_EQ(thrownFileError([&] { shelf.book(); }).problem(), QStringLiteral("mixed"));
    refuse = false;
    EXPECT_EQ(shelf.book()->lookUp(1)->name, QStringLiteral("SECOND"));
    EXPECT_EQ(shelf.builds(), 2);
    // A book handed out earlier stays whole for the window that holds it.
    EXPECT_EQ(first->lookUp(1)->name, QStringLiteral("FIRST"));
}

// Names are kept once whatever field they come from, and the table finds them by their bytes.
TEST(StudBook, KeepsEachNameOnce) {
    const Chunks chunks({record("1", "ALPHA", "BRAVO", "ALPHA") + record("2", "BRAVO", "ALPHA")});
    const StudBook book = StudBook::fromChunks(chunks.paths);
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book.name(0), book.line(0)[2]);
    EXPECT_EQ(book.name(1), book.line(0)[0]);
    EXPECT_EQ(book.line(1)[0], book.name(0));
    EXPECT_EQ(book.names().find(QStringLiteral("BRAVO")), book.name(1));
    EXPECT_EQ(book.names().find(QStringLiteral("bravo")), -1);
    EXPECT_EQ(book.names().find(QStringLiteral("\u0100")), -1);
    EXPECT_TRUE(book.isMale(0));
    EXPECT_FALSE(book.isFemale(0));
    // Many names: the table grows and every one is still found as itself.
    NameTable table;
    for (int i = 0; i < 5000; ++i) EXPECT_EQ(table.add(QByteArray::number(i * 7)), i);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(table.find(QByteArrayView(QByteArray::number(i * 7))), i) << i;
    EXPECT_EQ(table.find(QByteArrayView("3")), -1);
}

// The first record of each file whose fields do not end where its lines end is noted where it
// begins; the book reads on as the grammar says.
TEST(StudBook, NotesTheFirstRecordOutOfShapeInEachFile) {
    const QByteArray sexOnItsOwnLine =
        "2,\"TWO\",3\r\nColt\r\n2,A,B,C,D\r\n2,E,F,0,0\r\n2,G,0,0,Bay\r\n";
    const QByteArray shortLast = "3,THREE,3,Colt\r\n3,A,B,C,D\r\n3,E,F,0,0\r\n3,G,0,0\r\nBay\r\n";
    const Chunks chunks(
        {record("1", "ONE") + sexOnItsOwnLine + shortLast, record("10000", "TEN"), shortLast});
    const StudBook book = StudBook::fromChunks(chunks.paths);
    EXPECT_TRUE(book.problems().empty());
    ASSERT_EQ(book.notes().size(), 2u);
    EXPECT_EQ(book.notes()[0].path(), chunks.paths.chunkFile(0));
    EXPECT_EQ(book.notes()[0].line(), 5);
    EXPECT_EQ(book.notes()[1].path(), chunks.paths.chunkFile(2));
    EXPECT_EQ(book.notes()[1].line(), 1);
    EXPECT_TRUE(StudBook::fromChunks(Chunks({record("1", "ONE")}).paths).notes().empty());
}

// On the demo data, every record of the book gives the texts that the reader gives it, record by
// record, without the table of names: its ID, name, age, sex and seven ancestors.
TEST(StudBook, DemoDataGivesTheTextsOfEachRecord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess generator;
    generator.start(QStringLiteral(QUORVANE_DEMO_DATA), {dir.path(), QStringLiteral("20000")});
    ASSERT_TRUE(generator.waitForFinished(kStateTimeoutMs));
    ASSERT_EQ(generator.exitCode(), 0);
    const QString path = dir.filePath(QStringLiteral("breeding.txt"));
    const StudBook book = StudBook::fromBreedingFile(path);
    EXPECT_TRUE(book.problems().empty());
    ASSERT_EQ(book.size(), 20000);
    BreedingRecordReader reader(path);
    BreedingRecord record;
    for (qsizetype r = 0; r < book.size(); ++r) {
        ASSERT_TRUE(reader.next(record));
        const std::array<QString, 7> line = sireLine(record);
        QStringList expected{QString::number(record.id), record.name, record.age, record.sex};
        QStringList got{QString::number(book.id(r)), book.text(book.name(r)),
                        book.text(book.age(r)), book.text(book.sex(r))};
        for (size_t k = 0; k < 7; ++k) {
            expected << line[k];
            got << book.text(book.line(r)[k]);
        }
        ASSERT_EQ(got.join(u'|').toStdString(), expected.join(u'|').toStdString())
            << "record " << r;
    }
    EXPECT_FALSE(reader.next(record));
}

// The same sire or dam-sire with other ancestors in another record (two stallions of one name,
// or a file that disagrees with itself): each record keeps its own.
TEST(StudBook, TheSameSireWithOtherAncestorsKeepsEach) {
    const TestRecord records[] = {
        {.id = "1",
         .sire = "A",
         .siresSire = "B",
         .siresDamSire = "C",
         .siresSiresSire = "D",
         .damSire = "E",
         .damSiresSire = "F"},
        {.id = "2",
         .sire = "A",
         .siresSire = "X",
         .siresDamSire = "C",
         .siresSiresSire = "Y",
         .damSire = "E",
         .damSiresSire = "Z"},
        {.id = "3",
         .sire = "A",
         .siresSire = "B",
         .siresDamSire = "W",
         .siresSiresSire = "D",
         .damSire = "A",
         .damSiresSire = "F"},
        {.id = "4",
         .sire = "E",
         .siresSire = "F",
         .siresDamSire = "C",
         .siresSiresSire = "D",
         .damSire = "E",
         .damSiresSire = "F"},
    };
    QByteArray file;
    for (const TestRecord& r : records) file += r.bytes();
    const Chunks chunks({file});
    const StudBook book = StudBook::fromChunks(chunks.paths);
    ASSERT_EQ(book.size(), 4);
    QStringList got;
    for (qsizetype r = 0; r < book.size(); ++r) {
        QStringList line;
        for (qint32 name : book.line(r)) line << book.text(name);
        got << line.join(u',');
    }
    // Chart order: sire, sire's sire, dam-sire, sire's sire's sire, sire's dam-sire, dam-sire's
    // sire, dam's dam-sire.
    EXPECT_EQ(got.join(u'|').toStdString(),
              "A,B,E,D,C,F,DDS|A,X,E,Y,C,Z,DDS|A,B,A,D,W,F,DDS|E,F,E,D,C,F,DDS");
}
