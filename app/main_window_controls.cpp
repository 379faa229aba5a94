// The building of the main window's controls: their names, geometry, fonts and colours.
#include "app/main_window_controls.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include "app/main_window.h"
#include "shared/colours.h"
#include "shared/text_box.h"
#include "shared/ui_metrics.h"

// Text boxes paint their background from Base, and plain frames that fill themselves from Window,
// so setting both serves either kind of widget. The Disabled group matters for the pink chart
// boxes, which are disabled and would otherwise fall back to the style's own colour. Working on a
// copy of the widget's palette leaves its other colours as they were.
void mainform::setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, colour);
        p.setColor(group, QPalette::Window, colour);
    }
    w->setPalette(p);
}

namespace {

using mainform::setBackground;

const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kArial = QStringLiteral("Arial");

// The colour is read from the application's palette when a control is built. The control then
// keeps that colour in its own palette, so a later change of theme does not reach it.
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }
QColor menuColour() { return QApplication::palette("QMenu").color(QPalette::Window); }

// A borderless read-only cell that reads as a label but can be selected and copied.
QLineEdit* makeCell(QWidget* parent, const QString& name, const QRect& rect, const QFont& font,
                    const QColor& background, Qt::Alignment alignment) {
    // The parent owns the cell and deletes it, so the pointers that callers store must not be
    // deleted separately.
    auto* cell = new QLineEdit(parent);
    cell->setObjectName(name);
    cell->setGeometry(rect);
    cell->setFont(font);
    cell->setFrame(false);
    cell->setReadOnly(true);
    // Vertical centring is added here, so callers pass the horizontal part only.
    cell->setAlignment(alignment | Qt::AlignVCenter);
    // Without margins the whole rectangle is left for text; the grid's cells are only 135 twips
    // wide.
    cell->setTextMargins(0, 0, 0, 0);
    cell->setContentsMargins(0, 0, 0, 0);
    // Click focus lets the user select and copy text with the mouse while the cell stays out of
    // the Tab order.
    cell->setFocusPolicy(Qt::ClickFocus);
    cell->setCursor(Qt::ArrowCursor);
    setBackground(cell, background);
    return cell;
}

// The group box is a sibling of the controls that appear inside it, not their parent. All
// rectangles are therefore in the window's coordinates, and moving a frame does not move its
// contents.
QGroupBox* makeFrame(QWidget* parent, const QString& name, const QRect& rect) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(name);
    frame->setGeometry(rect);
    return frame;
}

}  // namespace

void MainForm::createControls() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("QUORVANE v0.94(beta)"));
    // The size is fixed because everything is placed at absolute coordinates, with no layout to
    // stretch it.
    setFixedSize(px(7470), px(6855));

    // Decoration first, so that the boxes lie on top of the frames.
    createDecoration();
    // Among siblings, the widget created later is drawn above the earlier ones, so the order of
    // these calls is also the stacking order.
    createChart();
    createGrid();
    createFigures();
    createEntryControls();
}

// Several frames share edges so that one divides another. Frame9 ends at 5160 + 2055 = 7215, as
// Frame8 does at 3120 + 4095, so its left edge at 5160 parts the profile's caption from the five
// figures beside it.
void MainForm::createDecoration() {
    auto* lineage = makeFrame(this, QStringLiteral("Frame1"), twipsRect(240, 120, 6975, 4215));
    lineage->setTitle(QStringLiteral("Lineage"));
    lineage->setFont(uiFont(kArial, 8.25));
    makeFrame(this, QStringLiteral("Frame2"), twipsRect(1680, 4440, 1335, 2175));
    makeFrame(this, QStringLiteral("Frame3"), twipsRect(1680, 4440, 1335, 2175));
    makeFrame(this, QStringLiteral("Frame4"), twipsRect(1680, 4440, 1333, 460));
    makeFrame(this, QStringLiteral("Frame5"), twipsRect(240, 4800, 2775, 1815));
    makeFrame(this, QStringLiteral("Frame6"), twipsRect(3120, 4785, 2655, 1835));
    makeFrame(this, QStringLiteral("Frame7"), twipsRect(4920, 4785, 855, 1835));
    makeFrame(this, QStringLiteral("Frame8"), twipsRect(3120, 4320, 4095, 500));
    makeFrame(this, QStringLiteral("Frame9"), twipsRect(5160, 4320, 2055, 500));
    makeFrame(this, QStringLiteral("Frame10"), twipsRect(5745, 6000, 1470, 615));

    // The raised border around the content: highlight along the top and left, shadow along the
    // bottom and right.
    const QColor light = QApplication::palette().color(QPalette::Light);
    const QColor dark = QApplication::palette().color(QPalette::Dark);
    struct Line {
        const char* name;
        QRect rect;
        QColor colour;
    };
    // The + 1 makes a line include its end pixel, because a QRect's width counts pixels. If px
    // gives 8 and 488 for the two ends, the width is 488 - 8 + 1 = 481.
    const Line lines[] = {
        {"Line4", QRect(px(120), px(110), px(7320) - px(120) + 1, 1), light},
        {"Line3", QRect(px(120), px(120), 1, px(6720) - px(120) + 1), light},
        {"Line2", QRect(px(120), px(6720), px(7320) - px(120) + 1, 1), dark},
        {"Line1", QRect(px(7320), px(120), 1, px(6720) - px(120) + 1), dark},
    };
    for (const Line& l : lines) {
        auto* line = new QFrame(this);
        line->setObjectName(QLatin1String(l.name));
        line->setGeometry(l.rect);
        // A plain QFrame lets its parent's background show through; only with this on is the
        // Window colour painted, and that colour is the whole line.
        line->setAutoFillBackground(true);
        setBackground(line, l.colour);
    }
}

// The blue boxes are kept in m_chart to be filled later, while the pink ones are reachable only
// through their object names. The age and sex cell has to come last, since it lies over box 2.
void MainForm::createChart() {
    struct Box {
        int number;
        // Each column starts 1680 after the one before and is 1695 wide, so neighbours overlap by
        // 15 and share a border. Heights follow the same rule: two boxes of 1935 starting at 360
        // and 2280 end at 4215, exactly where the 3855 box to their left ends.
        int left, top, width, height;
    };
    // Sire line (blue, written by the program) and dam line (pink, never written).
    const Box blue[] = {{2, 360, 360, 1695, 3855},  {3, 2040, 360, 1695, 1935},
                        {4, 3720, 360, 1695, 975},  {5, 3720, 2280, 1695, 975},
                        {6, 5400, 360, 1695, 495},  {7, 5400, 1320, 1695, 495},
                        {8, 5400, 2280, 1695, 495}, {9, 5400, 3240, 1695, 495}};
    // These numbers go into the object names only and index nothing, so their order is free.
    const Box pink[] = {{11, 2040, 2280, 1695, 1935}, {10, 3720, 1320, 1695, 975},
                        {17, 3720, 3240, 1695, 975},  {12, 5400, 840, 1695, 495},
                        {15, 5400, 1800, 1695, 495},  {14, 5400, 2760, 1695, 495},
                        {13, 5400, 3720, 1695, 495}};
    for (const Box& b : blue) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(b.number));
        box->setGeometry(twipsRect(b.left, b.top, b.width, b.height));
        box->setFont(uiFont(kSansSerif, 8.25));
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // With both bars off, text that is too long for its box is cut at the edge with no sign
        // that there is more.
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        box->setFocusPolicy(Qt::ClickFocus);
        box->document()->setDocumentMargin(2);
        // Box 2 has the same yellow as the age and sex cell laid over it, which hides the cell's
        // edges.
        setBackground(box, b.number == 2 ? kPaleYellow : kMaleBlue);
        // This policy makes Qt emit the signal connected below instead of opening its own menu.
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position is the viewport's.
        connect(box, &QPlainTextEdit::customContextMenuRequested, this, [this, box](QPoint at) {
            // Each request creates a new standard menu that Qt leaves to the caller to delete, so
            // showChartMenu receives it along with that duty.
            showChartMenu(box->createStandardContextMenu(), box->viewport()->mapToGlobal(at));
        });
        // Box numbers 2 to 9 map to slots 0 to 7; Text5, for example, is m_chart[3].
        m_chart[static_cast<size_t>(b.number - 2)] = box;
    }
    for (const Box& b : pink) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(b.number));
        box->setGeometry(twipsRect(b.left, b.top, b.width, b.height));
        box->setFont(uiFont(kSansSerif, 8.25));
        box->setReadOnly(true);
        // Disabling goes further than read-only: the text cannot be selected or copied either.
        box->setEnabled(false);
        box->setFocusPolicy(Qt::NoFocus);
        box->setCursor(Qt::ArrowCursor);
        setBackground(box, kFemalePink);
    }
    // The age and sex lie on the horse's box and read as part of it.
    m_ageSex = makeCell(this, QStringLiteral("AgeSex"), twipsRect(400, 2280, 1215, 375),
                        uiFont(kSansSerif, 8.25), kPaleYellow, Qt::AlignLeft);
    m_ageSex->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ageSex, &QLineEdit::customContextMenuRequested, this, [this](QPoint at) {
        // A line edit has no viewport, so the position is mapped from the cell itself.
        showChartMenu(m_ageSex->createStandardContextMenu(), m_ageSex->mapToGlobal(at));
    });
}

void MainForm::createGrid() {
    const QFont gridFont = uiFont(kSansSerif, 8.25);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Cells are numbered row by row from 0 to 34, and createFigures continues at 35 in the
            // same array. Row 1, column 2 is PT_7, at left 1800 + 480 = 2280 and top 4920 + 240 =
            // 5160.
            const int i = 5 * r + c;
            m_pt[static_cast<size_t>(i)] =
                makeCell(this, QStringLiteral("PT_%1").arg(i),
                         twipsRect(1800 + 240 * c, 4920 + 240 * r, 135, 195), gridFont,
                         buttonFace(), Qt::AlignLeft);
        }
    }
    struct Caption {
        int index;
        const char* text;
        int left, top, width, height;
        bool bold;
        double points;
        Qt::Alignment alignment;
    };
    // The index does not follow the rows; the top coordinate ties a caption to its grid row.
    // Dam-Sire has index 0 but stands at 5400, and (5400 - 4920) / 240 = 2, the third row.
    const Caption captions[] = {
        {0, "Dam-Sire", 360, 5400, 1215, 195, false, 8.25, Qt::AlignLeft},
        {1, "Sire", 360, 4920, 1215, 195, false, 8.25, Qt::AlignLeft},
        {2, "Sire's Sire", 360, 5160, 1215, 195, false, 8.25, Qt::AlignLeft},
        {3, "Sire's Sire's Sire", 360, 5640, 1215, 195, false, 8.25, Qt::AlignLeft},
        {4, "Sire's Dam-Sire", 360, 5880, 1215, 195, false, 8.25, Qt::AlignLeft},
        {5, "Dam's Dam-Sire", 360, 6360, 1215, 195, false, 8.25, Qt::AlignLeft},
        {6, "Dam-Sire's Sire", 360, 6120, 1215, 195, false, 8.25, Qt::AlignLeft},
        {7, "B      C  S  P", 1800, 4600, 1095, 195, true, 8.25, Qt::AlignLeft},
        {8, "I", 2070, 4600, 135, 195, true, 8.25, Qt::AlignLeft},
        {9, "Quorvane Profile", 3240, 4500, 1695, 270, true, 9, Qt::AlignRight},
        {10, "Total pts (max24)", 3480, 4920, 1215, 195, false, 8.25, Qt::AlignLeft},
        {11, "CD", 4440, 5280, 375, 195, true, 8.25, Qt::AlignLeft},
        {12, "DI", 4440, 5640, 255, 195, true, 8.25, Qt::AlignHCenter},
        {13, "Stamina", 4080, 6360, 615, 195, false, 8.25, Qt::AlignRight},
        {14, "Speed", 4080, 6000, 615, 195, false, 8.25, Qt::AlignRight},
    };
    for (const Caption& c : captions) {
        const QString text = QString::fromLatin1(c.text);
        const QRect rect = twipsRect(c.left, c.top, c.width, c.height);
        // Caption 9 is the only one in Arial, and it is bold whatever its bold field says.
        QFont font = fittingFont(
            c.index == 9 ? uiFont(kArial, c.points, true) : uiFont(kSansSerif, c.points, c.bold),
            text, rect.width());
        if (c.index == 7) {
            // Spread the column headings so that C, S and P stand over their columns.
            const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("B      "));
            font.setLetterSpacing(QFont::AbsoluteSpacing,
                                  (px(1800 + 2 * 240) - px(1800) - width) / 7.0);
        }
        auto* box = makeCell(this, QStringLiteral("Text16_%1").arg(c.index), rect, font,
                             menuColour(), c.alignment);
        box->setText(text);
        // setText leaves the cursor at the end, and a line edit scrolls to its cursor; moving it
        // back shows a long caption from its beginning.
        box->setCursorPosition(0);
        m_text16[static_cast<size_t>(c.index)] = box;
    }
}

void MainForm::createFigures() {
    struct Cell {
        int index;
        int left, top, width, height;
        Qt::Alignment alignment;
    };
    // Matching tops pair these cells with the captions of createGrid: 41 is CD, 42 is DI, 43 at
    // 6000 is Speed and 44 at 6360 is Stamina.
    const Cell cells[] = {
        {35, 5280, 4500, 255, 195, Qt::AlignHCenter}, {36, 5640, 4500, 255, 195, Qt::AlignHCenter},
        {37, 6000, 4500, 255, 195, Qt::AlignHCenter}, {38, 6360, 4500, 255, 195, Qt::AlignHCenter},
        {39, 6720, 4500, 255, 195, Qt::AlignHCenter}, {40, 5075, 4920, 375, 195, Qt::AlignHCenter},
        {41, 5040, 5280, 615, 195, Qt::AlignLeft},    {42, 5040, 5640, 495, 195, Qt::AlignLeft},
        {43, 5040, 6000, 495, 195, Qt::AlignLeft},    {44, 5040, 6360, 495, 195, Qt::AlignLeft},
    };
    for (const Cell& c : cells) {
        auto* cell = makeCell(this, QStringLiteral("PT_%1").arg(c.index),
                              twipsRect(c.left, c.top, c.width, c.height),
                              uiFont(kSansSerif, 8.25, true), buttonFace(), c.alignment);
        // CD and DI keep five characters of any text written to them.
        if (c.index == 41 || c.index == 42) cell->setMaxLength(5);
        m_pt[static_cast<size_t>(c.index)] = cell;
    }
}

void MainForm::createEntryControls() {
    m_label1 = new QLabel(QStringLiteral("Enter Horse ID"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twipsRect(5880, 5200, 1215, 255));
    // The font is fitted to the label's width, so the geometry must be set first.
    m_label1->setFont(fittingFont(uiFont(kArial, 9, true), m_label1->text(), m_label1->width()));

    m_searchID = new TextBox(this);
    m_searchID->setObjectName(QStringLiteral("searchID"));
    m_searchID->setGeometry(twipsRect(5880, 5520, 615, 285));
    m_searchID->setFont(uiFont(kSansSerif, 8.25));
    m_searchID->setMaxLength(5);
    m_searchID->setFocusPolicy(Qt::StrongFocus);
    // TextBox reports through callable members instead of signals. The code is passed by
    // reference, so searchID_KeyPress can change it.
    m_searchID->keyPress = [this](int& code) { searchID_KeyPress(code); };
    m_searchID->keyDown = [this](int keyCode) { searchID_KeyDown(keyCode); };
    m_searchID->change = [this] { searchID_Change(); };

    m_go = new QPushButton(QStringLiteral("GO"), this);
    m_go->setObjectName(QStringLiteral("GO"));
    m_go->setGeometry(twipsRect(6600, 5490, 495, 375));
    m_go->setFont(uiFont(kArial, 8.25, true));
    m_go->setAutoDefault(false);
    connect(m_go, &QPushButton::clicked, this, &MainForm::GO_Click);
    // GO is the window's cancel button: Esc anywhere in the window clicks it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    // Going through click() means that Esc does nothing while GO is disabled, just like the mouse.
    connect(esc, &QShortcut::activated, m_go, &QPushButton::click);

    m_hypoMate = new QPushButton(QStringLiteral("Hypo Mate"), this);
    m_hypoMate->setObjectName(QStringLiteral("HypoMate"));
    m_hypoMate->setGeometry(twipsRect(6000, 4920, 855, 255));
    m_hypoMate->setFont(uiFont(kArial, 6.75));
    m_hypoMate->setAutoDefault(false);
    connect(m_hypoMate, &QPushButton::clicked, this, &MainForm::HypoMate_Click);

    m_indicator = makeCell(this, QStringLiteral("indicator"), twipsRect(5880, 6240, 1300, 255),
                           uiFont(kArial, 9, true), buttonFace(), Qt::AlignLeft);
    // makeCell leaves every cell read-only, so this has to follow it; the indicator's text can be
    // edited.
    m_indicator->setReadOnly(false);

    // Tab goes from the ID box to GO and then to Hypo Mate. The pairs must be set in this order to
    // form one chain.
    setTabOrder(m_searchID, m_go);
    setTabOrder(m_go, m_hypoMate);
}
