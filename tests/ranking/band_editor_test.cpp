/*
 * Exercises a BandEditor, whose four text ends and choice box must agree whichever of them the
 * user changes. Each test runs twice, with the own entry first in the list and with it last. The
 * first test goes from entry to ends and then from typed ends back to the entry; the second puts a
 * text that is no number into an end and checks the error, the band and the entry that result.
 */
#include "ranking/band_editor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace {

// Joins the ends in box order, DI from, DI to, CD from, CD to, with an open end left blank:
// "1|4||" is DI 1 to 4 with any CD.
QString endsOf(const BandEditor& editor) {
    QStringList ends;
    for (int i = 0; i < 4; ++i) ends << editor.end(i)->text();
    return ends.join(u'|');
}

// The three flags move together, so the two passes of a loop cover two whole setups, not each flag
// by itself.
BandEditor::Options options(bool ownFirst) {
    BandEditor::Options o;
    o.choiceName = QStringLiteral("band");
    o.ownCaption = QStringLiteral("Own");
    o.ownFirst = ownFirst;
    o.numbersOnly = ownFirst;
    o.badEndsOpen = ownFirst;
    return o;
}

}  // namespace

TEST(BandEditorTest, AChosenBandFillsTheEndsAndTheEndsChooseTheEntry) {
    for (const bool ownFirst : {true, false}) {
        QWidget window;
        BandEditor editor(&window, options(ownFirst));
        int changes = 0;
        QObject::connect(&editor, &BandEditor::changed, [&] { ++changes; });
        const Band own = parseBand(QStringLiteral("DI:1-4")).band;
        editor.setOwnBands({own});
        const QStringList entries = ownFirst ? QStringList{"Own", "Classic: DI 4.00 or less",
                                                           "Dual qualifier: DI 4.00 or less and "
                                                           "CD 1.25 or less",
                                                           "DI 1.00 to 4.00"}
                                             : QStringList{"Classic: DI 4.00 or less",
                                                           "Dual qualifier: DI 4.00 or less and "
                                                           "CD 1.25 or less",
                                                           "DI 1.00 to 4.00", "Own"};
        QStringList shown;
        for (int i = 0; i < editor.choice()->count(); ++i) shown << editor.choice()->itemText(i);
        EXPECT_EQ(shown, entries) << ownFirst;
        EXPECT_EQ(editor.end(0)->objectName(), QStringLiteral("diFrom"));
        EXPECT_EQ(editor.end(3)->objectName(), QStringLiteral("cdTo"));

        // Index of the Classic entry. With the own entry first, the given band DI 1 to 4 is entry
        // 1 + 2 = 3; with it last, entry 0 + 2 = 2.
        const int first = ownFirst ? 1 : 0;
        const struct {
            int entry;
            const char* ends;
            // Place in the list given to setOwnBands, or -1 while a preset is chosen.
            int ownShown;
        } choices[] = {{first + 1, "|4||1.25", -1}, {first + 2, "1|4||", 0}, {first, "|4||", -1}};
        for (const auto& c : choices) {
            changes = 0;
            editor.choice()->setCurrentIndex(c.entry);
            // Qt sends activated for a user's choice but not for setCurrentIndex, so the test
            // sends it itself.
            emit editor.choice()->activated(c.entry);
            EXPECT_EQ(endsOf(editor).toStdString(), c.ends) << ownFirst << " entry " << c.entry;
            // One choice is one change, even when it rewrites two boxes, as from "|4||1.25" to
            // "1|4||".
            EXPECT_EQ(changes, 1) << ownFirst << " entry " << c.entry;
            EXPECT_EQ(editor.ownShown(), c.ownShown) << ownFirst << " entry " << c.entry;
        }

        // Typed ends: the entry follows, the own one for a band no entry names.
        const struct {
            int box;
            const char* text;
            int entry;  // -1: the own entry
        } typed[] = {{3, "1.25", first + 1},
                     {2, "0", -1},
                     {2, "", first + 1},
                     {0, "1", -1},
                     {3, "", first + 2}};
        // The steps build on each other, starting from the "|4||" the last choice left:
        // "|4||1.25", "|4|0|1.25", "|4||1.25", "1|4||1.25", "1|4||". Reordering them changes the
        // entries expected.
        for (const auto& t : typed) {
            editor.end(t.box)->setText(QString::fromLatin1(t.text));
            // An index that hides the band of the same name inside this loop; the check after the
            // loop means the band again.
            const int own = ownFirst ? 0 : editor.choice()->count() - 1;
            EXPECT_EQ(editor.choice()->currentIndex(), t.entry < 0 ? own : t.entry)
                << ownFirst << " box " << t.box << " " << t.text;
        }
        EXPECT_TRUE(editor.band().band == own);
        EXPECT_EQ(editor.band().error, QString());
    }
}

TEST(BandEditorTest, AnEndThatIsNoNumberIsNamedOrCountsOpen) {
    for (const bool ownFirst : {true, false}) {
        QWidget window;
        BandEditor::Options o = options(ownFirst);
        o.numbersOnly = false;  // so the box takes the text
        BandEditor editor(&window, o);
        editor.show(classicBand());
        editor.end(0)->setText(QStringLiteral("-"));
        EXPECT_EQ(editor.band().error, QStringLiteral("DI from: \"-\" is not a number"));
        // The error comes beside a usable band: the bad end counts as open and DI to keeps its 4.
        EXPECT_TRUE(editor.band().band == classicBand());
        // Best mates shows the preset the other ends give; the plan its own entry.
        EXPECT_EQ(editor.choice()->currentText(),
                  ownFirst ? QStringLiteral("Classic: DI 4.00 or less") : QStringLiteral("Own"));
    }
}
