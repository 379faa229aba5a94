/*
 * Writes files into temporary folders and checks what FieldReader makes of them: the fields, the
 * line count, the end of the file and the FileError on bad input. The table tests give runReads a
 * string of read letters and get the whole run back as one text, so values, positions and errors
 * are compared together. Other tests move the same input across block ends, take fields up to the
 * size limit and past it, compare skipFields with single skips, and go back to an earlier record
 * with seek.
 */
#include "shared/field_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "shared/file_error.h"
#include "tests/test_support.h"

namespace {

// Runs one letter per read: T text, S 16-bit, I 32-bit, K skip, E atEnd ("end" or "more"),
// L line(). A FileError ends the run with "!<line>".
QString runReads(const QString& path, const char* reads,
                 qsizetype blockSize = FieldReader::kBlock) {
    // Declared outside the try block so that the results before an error survive it: "1\n-32769"
    // read as SS gives "1|!2", which shows which read failed.
    QStringList out;
    try {
        FieldReader reader(path, blockSize);
        for (const char* r = reads; *r; ++r) {
            switch (*r) {
                case 'T':
                    out << reader.readText();
                    break;
                case 'S':
                    out << QString::number(reader.readInt16());
                    break;
                case 'I':
                    out << QString::number(reader.readInt32());
                    break;
                case 'K':
                    reader.skip();
                    // Comes after the skip, so a skip that throws leaves no dash behind and only
                    // the error mark appears.
                    out << QStringLiteral("-");
                    break;
                case 'E':
                    out << (reader.atEnd() ? QStringLiteral("end") : QStringLiteral("more"));
                    break;
                case 'L':
                    out << QStringLiteral("L%1").arg(reader.line());
                    break;
            }
        }
    } catch (const FileError& e) {
        // Only the line is kept here; the wording of the problems has tests of its own below.
        out << QStringLiteral("!%1").arg(e.line());
    }
    // An empty field shows as nothing between two bars, so a result that begins with a bar began
    // with an empty field.
    return out.join(QLatin1Char('|'));
}

// Makes line ends and tabs visible in failure messages. The other bytes are taken as Latin-1, and
// the cast keeps those from 0x80 up from turning negative where char is signed.
QString escaped(const QByteArray& bytes) {
    QString s;
    for (char c : bytes) {
        if (c == '\r')
            s += QStringLiteral("\\r");
        else if (c == '\n')
            s += QStringLiteral("\\n");
        else if (c == '\t')
            s += QStringLiteral("\\t");
        else
            s += QChar(static_cast<uchar>(c));
    }
    return s;
}

struct Case {
    const char* what;
    QByteArray input;
    const char* reads;
    const char* expected;  // UTF-8, results joined by "|"
};

TEST(FieldReaderTest, FieldSyntax) {
    // The L results show when line() moves: in "a\nb\r\nc\rd" it is 1 before the first read and 2
    // after it, since reading a line's last field also takes the line end. Blank lines are passed
    // later, when atEnd or a read looks for the next field: in "a\n\n  \r\n\nb" atEnd answers
    // "more" and line() is then 5. A read past the end names the last line of the file, 0 for an
    // empty file, although line() is 1 there.
    const Case cases[] = {
        {"breeding line", "1,\"NAME 1\",3,Colt\r\n", "ITTTE", "1|NAME 1|3|Colt|end"},
        {"comma inside quotes", "\"a,b\",c\n", "TTE", "a,b|c|end"},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\",\"\"\n", "TTTE", "say \"hi\"|\"||end"},
        {"LF, CRLF and lone CR", "a\nb\r\nc\rd", "LTLTLTLTLE", "L1|a|L2|b|L3|c|L4|d|L4|end"},
        {"record over several lines", "7,A\nB\nC\nnext", "ITTTLT", "7|A|B|C|L4|next"},
        {"a comma before a line end ends an empty field", "7,A,\nB, \t\r\nC,\rD", "ITTTTTTLT",
         "7|A||B||C||L4|D"},
        {"an empty last field leaves the next line whole", "1,X,\n2,Y\n", "ITTIT", "1|X||2|Y"},
        {"an empty field before the last line end is not the end", "a,\n", "TETE", "a|more||end"},
        {"a comma before the end of the file", "a, ", "TE", "a|end"},
        {"several records on one line", "1,A,2,B\n", "ITITE", "1|A|2|B|end"},
        {"blanks around unquoted", "  a b  ,\t7\t, \"q\" \n", "TITE", "a b|7|q|end"},
        {"blanks inside quotes kept", "\"  x  \"", "T", "  x  "},
        {"16-bit limits", "32767,-32768,+5", "SSS", "32767|-32768|5"},
        {"16-bit overflow", "32768", "S", "!1"},
        {"16-bit underflow", "1\n-32769", "SS", "1|!2"},
        {"32-bit limits", "2147483647,-2147483648", "II", "2147483647|-2147483648"},
        {"32-bit overflow", "2147483648", "I", "!1"},
        {"32-bit underflow", "-2147483649", "I", "!1"},
        {"many digits", "99999999999999999999999", "I", "!1"},
        {"leading zeros", "00042", "I", "42"},
        {"not a number", "a\n12a", "KI", "-|!2"},
        {"sign alone", "-", "I", "!1"},
        {"blank inside number", "1 2", "I", "!1"},
        {"quoted number", "\" 12 \"", "I", "12"},
        {"empty fields", ",,x\n", "TITE", "|0|x|end"},
        {"empty quoted field is 0", "\"\"", "S", "0"},
        {"comma after a line end", "a\n,b", "TTT", "a||b"},
        {"a trailing comma at the end of the file", "a,\r\nb,", "TTTE", "a||b|end"},
        {"blank lines skipped", "a\n\n  \r\n\nb", "TELT", "a|more|L5|b"},
        {"only blanks and line ends left", "a\n\n  \r\n", "TE", "a|end"},
        {"read past end: last line", "a\n\n  \r\n", "TT", "a|!3"},
        {"read past end without line end", "a,b", "TTT", "a|b|!1"},
        {"empty file", "", "EL", "end|L1"},
        {"read in empty file", "", "I", "!0"},
        {"quote inside unquoted", "ab\"c,d", "TT", "ab\"c|d"},
        {"text after closing quote ignored", "\"ab\" cd,e\n", "TTE", "ab|e|end"},
        {"line ends inside quotes", "\"a\r\nb\nc\",d\ne", "TLTLT", "a\r\nb\nc|L3|d|L4|e"},
        {"quote not closed", "x\n\"abc\n", "TT", "x|!2"},
        {"Latin-1 bytes", "\xE9t\xE9,\"\xFF\"", "TT", "\xC3\xA9t\xC3\xA9|\xC3\xBF"},
        {"skip takes any field", "\"a,b\",c,3\n", "KKI", "-|-|3"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("case%1").arg(n++));
        writeFile(path, c.input);
        // toStdString gives UTF-8, as the expected texts are written, so the Latin-1 byte E9 has
        // to come out as C3 A9.
        EXPECT_EQ(runReads(path, c.reads).toStdString(), std::string(c.expected))
            << c.what << ": input \"" << escaped(c.input).toStdString() << "\" reads " << c.reads;
    }
}

// Every way a field, a quote pair or a CRLF can fall across the reader's 64 KiB buffer.
TEST(FieldReaderTest, FieldsAcrossTheBufferEdge) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("edge"));
    // With 65536 bytes in the buffer, a filler of 65535 puts its edge between the first CR and LF,
    // one of 65531 between the two quotes of the doubled pair, and one of 65520 before the last
    // digit of 12345. From 65537 on the edge lies within the filler itself.
    for (int lead = 65520; lead <= 65545; ++lead) {
        const QByteArray filler(lead, 'x');
        writeFile(path, filler + "\r\n\"a\"\"b\",c\r\n12345\r\n\"q\r\nr\"\r\n-7");
        const QString expected =
            QString::fromLatin1(filler) + QStringLiteral("|a\"b|c|12345|q\r\nr|L6|-7|end");
        EXPECT_EQ(runReads(path, "TTTITLIE").toStdString(), expected.toStdString())
            << "filler of " << lead << " bytes";
    }
}

// Blocks so small that every field, quote pair, comma in quotes and line end falls across a
// block's end somewhere: each block size reads what one large block reads.
TEST(FieldReaderTest, FieldsAcrossSmallBlocks) {
    const Case cases[] = {
        {"a field split", "abcdefghij,klmnop\r\n", "TTE", "abcdefghij|klmnop|end"},
        {"a quoted comma split", "\"one, two, three\",x\n", "TTE", "one, two, three|x|end"},
        {"a CRLF split", "a\r\nb\r\nc\r\n", "TLTLTLE", "a|L2|b|L3|c|L4|end"},
        {"CR-only line ends", "1,a\r2,b\r\r3", "ITLITLIL", "1|a|L2|2|b|L3|3|L4"},
        {"a line longer than the block", "0123456789012345678901234567890123456789,7\n", "TIE",
         "0123456789012345678901234567890123456789|7|end"},
        {"doubled quotes split", "\"a\"\"b\"\"c\",\"\"\"\"\n", "TTE", "a\"b\"c|\"|end"},
        {"line ends in quotes", "\"x\r\ny\rz\nw\",v\r\nu", "TLTLT", "x\r\ny\rz\nw|L4|v|L5|u"},
        {"blanks and empty fields", "a ,\t,  \r\n\r\n  b  \n", "TTTTE", "a|||b|end"},
        {"a comma then a split CRLF", "a,\r\nb", "TTT", "a||b"},
        {"a number split", "-2147483648,32767\n", "ISE", "-2147483648|32767|end"},
        {"a quote not closed", "x,\"abc\r\ndef", "TT", "x|!1"},
        {"the end inside the last field", "a,b", "TTT", "a|b|!1"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("case%1").arg(n++));
        writeFile(path, c.input);
        // Checks the case with the normal block size first and stops if that is wrong, as the
        // small blocks would only repeat the same failure.
        ASSERT_EQ(runReads(path, c.reads).toStdString(), std::string(c.expected)) << c.what;
        // Runs from one byte per block, where everything is split, through a block that the file
        // fills exactly, to one a byte larger than the file.
        for (qsizetype block = 1; block <= c.input.size() + 1; ++block)
            EXPECT_EQ(runReads(path, c.reads, block).toStdString(), std::string(c.expected))
                << c.what << ": blocks of " << block << " bytes, input \""
                << escaped(c.input).toStdString() << "\"";
    }
}

TEST(FieldReaderTest, LongFields) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long"));
    // Longer than four blocks of 64 KiB, so each of the two fields has to be put together over
    // several refills, once unquoted and once quoted.
    const QByteArray big(300000, 'n');
    writeFile(path, "1," + big + ",\"" + big + "\"\n2");
    FieldReader reader(path);
    EXPECT_EQ(reader.readInt32(), 1);
    EXPECT_EQ(reader.readText().size(), big.size());
    EXPECT_EQ(reader.readText(), QString::fromLatin1(big));
    EXPECT_EQ(reader.readInt32(), 2);
    EXPECT_TRUE(reader.atEnd());

    // A quote left open must not make the reader swallow a big file.
    writeFile(path, "\"" + QByteArray(3 * 1024 * 1024, 'q'));
    FieldReader open(path);
    EXPECT_THROW(open.readText(), FileError);
}

// Every form of field is held to 1 MiB: exactly 1 MiB reads, one byte more is an error on the
// field's line, for a text read and a skip, wherever the buffer is refilled.
TEST(FieldReaderTest, FieldLimitHoldsForEveryForm) {
    constexpr qsizetype kLimit = 1024 * 1024;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("limit"));
    const QByteArray q = "\"";
    // The limit counts bytes as written in the file, without the enclosing quotes, and not the
    // text that comes out. Blanks after an unquoted field count although they are dropped, so 1
    // MiB - 2 letters and two blanks are just at the limit. A doubled quote counts as two: 1 MiB
    // of them gives only 524288 characters. Its case past the limit adds two quotes, because a
    // single one would break the pairing.
    struct Form {
        const char* what;
        QByteArray atLimit, pastLimit;  // the field as written in the file
        qsizetype length;               // of the text read at the limit
    } forms[] = {
        {"unquoted", QByteArray(kLimit, 'u'), QByteArray(kLimit + 1, 'u'), kLimit},
        {"unquoted, blanks after it", QByteArray(kLimit - 2, 'u') + "  ",
         QByteArray(kLimit - 1, 'u') + "  ", kLimit - 2},
        {"quoted", q + QByteArray(kLimit, 'q') + q, q + QByteArray(kLimit + 1, 'q') + q, kLimit},
        {"doubled quotes", q + QByteArray(kLimit, '"') + q, q + QByteArray(kLimit + 2, '"') + q,
         kLimit / 2},
        {"quoted, ending in a doubled quote", q + QByteArray(kLimit - 2, 'q') + "\"\"\"",
         q + QByteArray(kLimit - 1, 'q') + "\"\"\"", kLimit - 1},
    };
    for (const Form& f : forms) {
        for (const char* reads : {"T", "K"}) {
            const std::string head = std::string(f.what) + ", read " + reads + ": ";
            writeFile(path, "1\n" + f.atLimit + ",2\n");
            FieldReader reader(path);
            reader.skip();
            if (reads[0] == 'T') {
                EXPECT_EQ(reader.readText().size(), f.length) << head << "at the limit";
                EXPECT_EQ(reader.readInt32(), 2) << head;
            } else {
                // Takes the long field and the number behind it in one call, so the limit is also
                // tried on the path that skips several fields.
                reader.skipFields(2);
            }
            EXPECT_TRUE(reader.atEnd()) << head << "at the limit";
            writeFile(path, "1\n" + f.pastLimit + ",2\n");
            const QString past = runReads(path, (QByteArray("K") + reads).constData());
            EXPECT_EQ(past.toStdString(), "-|!2") << head << "one past the limit";
        }
    }
}

// A field that never ends is reported when it passes the limit, not at the end of the file.
TEST(FieldReaderTest, EndlessFieldsStopAtTheLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("endless"));
    const qsizetype size = 8 * 1024 * 1024;
    const QByteArray q = "\"";
    // The first body is an opening quote with doubled quotes only, so it is never closed. The
    // second is properly closed, but far past the limit, and the third and fourth hold plain
    // letters with and without an opening quote.
    const QByteArray bodies[] = {q + QByteArray(size, '"'), q + QByteArray(size, '"') + q,
                                 q + QByteArray(size, 'q'), QByteArray(size, 'u')};
    for (const QByteArray& body : bodies) {
        writeFile(path, body);
        const FileError e = thrownFileError([&] { FieldReader(path).readText(); });
        // Comparing the text matters, since an error for an unclosed quote at the end of the file
        // would be a FileError as well. Only three bytes of the body go into the message, because
        // the whole is 8 MiB.
        EXPECT_EQ(e.problem(), QStringLiteral("a field is longer than 1 MiB (a quote not closed?)"))
            << body.left(3).toStdString();
    }
}

TEST(FieldReaderTest, ErrorsNameFileLineAndProblem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chunk"));
    writeFile(path, "1,a\r\n2,b\r\nx3,c\r\n");
    FieldReader reader(path);
    reader.readInt32();
    reader.skip();
    reader.readInt32();
    reader.skip();
    const FileError notNumber = thrownFileError([&] { reader.readInt32(); });
    EXPECT_EQ(notNumber.path(), path);
    EXPECT_EQ(notNumber.line(), 3);
    EXPECT_EQ(notNumber.problem(), QStringLiteral("\"x3\" is not a whole number"));
    // The failed read has used up "x3", so this skip takes "c" and the next read meets the end. If
    // the bad field were still waiting, readText would return "c" and not throw.
    reader.skip();
    const FileError pastEnd = thrownFileError([&] { reader.readText(); });
    EXPECT_EQ(pastEnd.path(), path);
    // The last line that exists, not the 4 that would follow the final line end.
    EXPECT_EQ(pastEnd.line(), 3);
    EXPECT_EQ(pastEnd.problem(), QStringLiteral("the file ends where a text was expected"));

    // Tries a file that does not exist and a folder in place of a file. The reader is made inside
    // the lambda, so the error may come from the constructor or from the first access.
    for (const QString& unreadable : {dir.filePath(QStringLiteral("nothing")), dir.path()}) {
        const FileError e = thrownFileError([&] {
            FieldReader reader(unreadable);
            reader.atEnd();
        });
        EXPECT_EQ(e.path(), unreadable);
        EXPECT_TRUE(e.problem().startsWith(QStringLiteral("cannot be")))
            << e.problem().toStdString();
    }
}

TEST(FieldReaderTest, OverflowMessageGivesTheRange) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("n"));
    writeFile(path, "\n\n  32768 ,1");
    FieldReader reader(path);
    const FileError e = thrownFileError([&] { reader.readInt16(); });
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.problem(),
              QStringLiteral("\"32768\" does not fit a 16-bit whole number (-32768 to 32767)"));
}

// Skipping several fields at once takes shortcuts over whole lines; it must end where skipping
// them one by one ends, on every kind of line and wherever the line lies in the buffer.
TEST(FieldReaderTest, SkippingManyFieldsEqualsSkippingOneByOne) {
    // An entry without a final line end, such as "a,b,\nc,", runs on into the NEXT line that is
    // written behind it. The long runs of x and q move the commas, quotes and line ends to other
    // distances from the start of the line, several of them around 64 bytes.
    const QByteArray lines[] = {
        "a,b,c,d\r\n",
        "\"a,b\",c,\"d\"\n",
        "a,\"b\"\"c\",d\n",
        "a,\"b\" x,d\n",
        "a, \"b,c\" ,d\n",
        "a,b\"c,d\"e,f\n",
        "a,b\"c,d\",e\n",
        "a,\"b\"\"c,d\",e\n",
        "a,b,\nc,",
        "a,b,  \t\r\nc,",
        "a,\"b\nc,\",d\n",
        "a,b\rc,d\n",
        "a,,,\r\n",
        ",,\n",
        "a,\"b,c\"\r\n",
        "\"\",\"\"\n",
        "a\t,\tb\n",
        "a,b\n\n",
        "a,\"b\",\n\"c\"\n",
        QByteArray(120, 'x') + ",\"q,q\",z\r\n",
        QByteArray(150, 'x') + ",\"q,q\",z\n",
        QByteArray(140, 'x') + ",b\"c,d\",e\n",
        QByteArray(140, 'x') + ",\"b\"\"c,d\",e\n",
        QByteArray(140, 'x') + ",b,\r\nc,",
        QByteArray(140, 'x') + ",b\rc,d\n",
        QByteArray(126, 'x') + ",y\n",
        QByteArray(61, 'x') + ",y\n",
        QByteArray(62, 'x') + ",y\n",
        QByteArray(61, 'x') + ",y\r\n",
        QByteArray(60, 'x') + ",y\r\n",
        "\"" + QByteArray(60, 'q') + "\"\n",
        "a,\"" + QByteArray(58, 'q') + ",\"\n",
        "a,\"" + QByteArray(59, 'q') + ",\"\r\n",
        QByteArray(125, 'x') + ",y\r\n",
        "a,\"" + QByteArray(130, 'q') + "\",b\n",
        "12,\"NAME\",3,Colt\r\n",
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("skip"));
    // Reads the filler line, skips count fields in one call or one by one, then reads on.
    const auto after = [&path](int count, bool oneByOne) {
        // Line numbers are noted both before and after the read, so a skip that stops at the right
        // field with a wrong line count is still found.
        QStringList out;
        try {
            FieldReader reader(path);
            reader.skip();
            if (oneByOne) {
                for (int k = 0; k < count; ++k) reader.skip();
            } else {
                reader.skipFields(count);
            }
            out << QString::number(reader.line());
            out << reader.readText();
            out << QString::number(reader.line());
        } catch (const FileError& e) {
            // Keeps the wording too, so both ways of skipping must fail with the same problem on
            // the same line.
            out << QStringLiteral("!%1 %2").arg(e.line()).arg(e.problem());
        }
        return out.join(QLatin1Char('|')).toStdString();
    };
    for (const QByteArray& line : lines) {
        // The line starts at byte filler + 1. The second length makes it end exactly at 65536: the
        // 9 bytes of "a,b,c,d\r\n" take a filler of 65526 and fill bytes 65527 to 65535. The last
        // three start it 59, 7 and 1 bytes before that edge.
        for (const qsizetype filler : {qsizetype(1), 65536 - line.size() - 1, qsizetype(65536 - 60),
                                       qsizetype(65536 - 8), qsizetype(65536 - 2)}) {
            writeFile(path, QByteArray(filler, 'f') + "\n" + line + "NEXT,more\n");
            // Six fields reach past the end of the shorter inputs: ",,\n" holds three empty
            // fields, and NEXT and more make five, so the sixth skip must fail alike in both ways.
            for (int count = 1; count <= 6; ++count) {
                EXPECT_EQ(after(count, false), after(count, true))
                    << "line \"" << escaped(line).toStdString() << "\", " << count
                    << " fields, starting at byte " << filler + 1;
            }
        }
    }
}

TEST(FieldReaderTest, SeekGoesBackToARecord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("s"));
    // The file comes to nearly 300,000 bytes, and record 15000 begins about 80,000 bytes before
    // its end. That is more than a 64 KiB buffer, so the seek at the end has to go back further
    // than the last block.
    QByteArray bytes;
    for (int i = 1; i <= 20000; ++i)
        bytes += QByteArray::number(i) + ",\"N" + QByteArray::number(i) + "\"\r\n";
    writeFile(path, bytes);
    FieldReader reader(path);
    qint64 position = 0, line = 0;
    for (int i = 1; i <= 20000; ++i) {
        if (i == 15000) {
            ASSERT_FALSE(reader.atEnd());
            // Position and line are taken together at the start of the record, before any of its
            // fields is read, because seek needs both: a byte position alone does not tell how
            // many lines lie before it.
            position = reader.position();
            line = reader.line();
        }
        ASSERT_EQ(reader.readInt32(), i);
        reader.skip();
    }
    EXPECT_TRUE(reader.atEnd());
    reader.seek(position, line);
    EXPECT_EQ(reader.line(), 15000);
    EXPECT_EQ(reader.readInt32(), 15000);
    EXPECT_EQ(reader.readText(), QStringLiteral("N15000"));
    // Line counting goes on from the number given to seek, and reading the last field of record
    // 15000 moves it to the next line.
    EXPECT_EQ(reader.line(), 15001);
}

}  // namespace
