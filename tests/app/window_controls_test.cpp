// Every control after start-up: kind, rectangle, text, tick, enabled state and colour; the window itself.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "app/control_registry.h"
#include "app/control_widgets.h"
#include "app/controls.h"
#include "app/window_fonts.h"
#include "support/app_harness.h"

namespace {

// Compares the started window with a table of expected controls, kControls, one row for each
// control id. The suite starts the program once and the tests only read from it, so they do not
// depend on each other's order. Four of them walk the table, fetch the live widget through
// ctl::Widget and compare it with its row; HasKind turns the row's kind into a check of the Qt
// class, and TextRoom measures the space for a caption. Drop-down items, length limits and the
// window itself are tested against values of their own.
enum K { Btn, Chk, Lbl, LblC, LblR, Frm, Fld, Dig, RO, List, Drop, Prog, Link };

// One control as start-up leaves it. The rectangle is in window coordinates even for a control
// drawn inside a frame, and `ticked` is false for kinds that have no tick.
struct Expected {
  int id;
  K kind;
  int x, y, w, h;
  const char* text;  // after start-up; a drop-down list shows its selected item
  bool ticked;
  bool enabled;
  uint32_t colour;   // 0xFFFFFFFF: the platform's own
};

// Colours are 0xRRGGBB, so kOwn, which also fills the top byte, cannot equal a real one; white
// would be 0xFFFFFF.
constexpr uint32_t kOwn = 0xFFFFFFFF, kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x008000;
constexpr bool T = true, F = false;

// The tests go by the id field, not by a row's position, but there must be exactly
// ctl::kControlCount rows. Row 3 reads: a check box at x 110, y 23, 25 wide and 20 high, captioned
// "1", ticked, enabled, in the platform's colour. Only 49 and 110 start disabled.
const Expected kControls[] = {
    {0, Btn, 840, 660, 50, 25, "EXIT", F, T, kOwn},
    {1, Frm, 10, 3, 881, 100, " Define parameters for Generation ", F, T, kOwn},
    {2, Lbl, 30, 25, 75, 20, "Valid final digits", F, T, kOwn},
    {3, Chk, 110, 23, 25, 20, "1", T, T, kOwn},
    {4, Chk, 140, 23, 25, 20, "3", T, T, kOwn},
    {5, Chk, 170, 23, 25, 20, "7", T, T, kOwn},
    {6, Chk, 200, 23, 25, 20, "9", T, T, kOwn},
    {7, Lbl, 240, 25, 90, 20, "Valid starting digits", F, T, kOwn},
    {8, Chk, 335, 23, 25, 20, "1", T, T, kOwn},
    {9, Chk, 365, 23, 25, 20, "2", T, T, kOwn},
    {10, Chk, 395, 23, 25, 20, "3", T, T, kOwn},
    {11, Chk, 425, 23, 25, 20, "4", T, T, kOwn},
    {12, Chk, 455, 23, 25, 20, "5", T, T, kOwn},
    {13, Chk, 485, 23, 25, 20, "6", T, T, kOwn},
    {14, Chk, 515, 23, 25, 20, "7", T, T, kOwn},
    {15, Chk, 545, 23, 25, 20, "8", T, T, kOwn},
    {16, Chk, 575, 23, 25, 20, "9", T, T, kOwn},
    {17, Chk, 605, 23, 25, 20, "0", F, T, kOwn},
    {18, Lbl, 30, 60, 55, 18, "Total digits", F, T, kOwn},
    {19, Dig, 90, 58, 70, 20, "1111", F, T, kOwn},
    {20, Btn, 165, 53, 115, 26, "START Generation", F, T, kOwn},
    {21, List, 10, 390, 881, 259, "", F, T, kOwn},
    {22, Btn, 100, 660, 65, 25, "Copy ALL", F, T, kOwn},
    {23, Btn, 250, 660, 90, 25, "Export to Excel", F, T, kOwn},
    {24, Btn, 464, 350, 45, 25, "SAVE", F, T, kOwn},
    {25, Btn, 515, 350, 45, 25, "LOAD", F, T, kOwn},
    {26, Lbl, 22, 355, 72, 18, "Work directory", F, T, kOwn},
    {27, Fld, 140, 353, 242, 20, "", F, T, kOwn},
    {28, Chk, 670, 24, 80, 18, "Allow Returm", F, T, kOwn},
    {29, Chk, 755, 24, 80, 18, "on segment?", F, T, kOwn},
    {30, Lbl, 802, 46, 50, 18, "Block size", F, T, kOwn},
    {31, Dig, 856, 45, 20, 18, "", F, T, kOwn},
    {32, Lbl, 692, 47, 45, 18, "Segment", F, T, kOwn},
    {33, Dig, 743, 46, 50, 18, "", F, T, kOwn},
    {34, Chk, 843, 24, 40, 18, "Phi?", F, T, kOwn},
    {35, Btn, 775, 660, 56, 25, "? About", F, T, kOwn},
    {36, Btn, 20, 317, 130, 25, "VERIFY number < File", F, T, kOwn},
    {37, Btn, 160, 317, 135, 25, "Verify number ClipBoard", F, T, kOwn},
    {38, Frm, 10, 300, 881, 82, " Other functions ", F, T, kOwn},
    {39, Dig, 370, 320, 300, 20, "", F, T, kOwn},
    {40, Lbl, 305, 322, 62, 20, "Your Number", F, T, kOwn},
    {41, Btn, 735, 317, 45, 25, "Paste", F, T, kOwn},
    {42, Btn, 680, 317, 50, 25, "< Check", F, T, kOwn},
    {43, LblR, 400, 355, 60, 18, "Parameters:", F, T, kOwn},
    {44, Btn, 25, 125, 95, 25, "Save NUMBER", F, T, kOwn},
    {45, Btn, 835, 317, 45, 25, "Copy", F, T, kOwn},
    {46, Btn, 785, 317, 45, 25, "Clear", F, T, kOwn},
    {47, Prog, 167, 84, 112, 11, "", F, T, kOwn},
    {48, Btn, 10, 660, 80, 25, "Clear results", F, T, kOwn},
    {49, Btn, 360, 660, 150, 25, "Retrieve Selected Number", F, F, kOwn},
    {50, LblC, 340, 60, 60, 18, "0", F, T, kBlue},
    {51, RO, 435, 58, 50, 18, "111111", F, T, kOwn},
    {52, Lbl, 407, 60, 23, 18, "DIV", F, T, kOwn},
    {53, Chk, 285, 59, 50, 18, " STOP", F, T, kOwn},
    {54, Btn, 175, 660, 65, 25, "Copy Line", F, T, kOwn},
    {55, Link, 720, 665, 45, 18, "Website", F, T, kBlue},
    {56, LblC, 495, 60, 55, 16, "0", F, T, kRed},
    {57, Lbl, 557, 60, 23, 18, "PW", F, T, kOwn},
    {58, Drop, 700, 72, 170, 18, "4-medium", F, T, kOwn},
    {59, LblC, 585, 60, 55, 16, "0", F, T, kGreen},
    {60, Lbl, 647, 60, 23, 18, "QZL", F, T, kOwn},
    {61, Lbl, 127, 267, 80, 18, "Segment starting", F, T, kOwn},
    {62, Dig, 210, 265, 65, 18, "0", F, T, kOwn},
    {63, Lbl, 280, 267, 22, 18, "until", F, T, kOwn},
    {64, Dig, 305, 265, 65, 18, "0", F, T, kOwn},
    {65, Drop, 32, 263, 85, 18, "?> Digits", F, T, kOwn},
    {66, Btn, 385, 262, 90, 25, "< Digit Statistics", F, T, kOwn},
    {67, Frm, 10, 106, 881, 191, " Calculations and analysis with the number stored in memory ", F, T, kOwn},
    {68, Dig, 201, 158, 495, 20, "2", F, T, kOwn},
    {69, Btn, 268, 215, 35, 20, "Add", F, T, kOwn},
    {70, Btn, 308, 215, 55, 20, "Subtract", F, T, kOwn},
    {71, Btn, 428, 215, 50, 20, "Divide", F, T, kOwn},
    {72, Btn, 483, 215, 55, 20, "Multiply", F, T, kOwn},
    {73, Lbl, 130, 159, 65, 18, "Use value of:", F, T, kOwn},
    {74, Btn, 700, 156, 45, 25, "Paste", F, T, kOwn},
    {75, Btn, 795, 156, 40, 25, "Copy", F, T, kOwn},
    {76, Btn, 750, 156, 40, 25, "Clear", F, T, kOwn},
    {77, Btn, 543, 215, 50, 20, "Power", F, T, kOwn},
    {78, Btn, 600, 215, 42, 20, "Root", F, T, kOwn},
    {79, Btn, 701, 215, 45, 20, "NextP", F, T, kOwn},
    {80, Btn, 649, 215, 45, 20, "PrevP", F, T, kOwn},
    {81, Btn, 173, 185, 118, 25, "Undo last calculation", F, T, kOwn},
    {82, Btn, 839, 159, 20, 20, "1", F, T, kOwn},
    {83, Btn, 861, 159, 20, 20, "2", F, T, kOwn},
    {84, Btn, 95, 353, 40, 20, "SET", F, T, kOwn},
    {85, Btn, 268, 237, 35, 20, "Mod", F, T, kOwn},
    {86, Btn, 308, 237, 55, 20, "GCD", F, T, kOwn},
    {87, Btn, 428, 237, 50, 20, "shift left", F, T, kOwn},
    {88, Btn, 483, 237, 55, 20, "shift right", F, T, kOwn},
    {89, Chk, 175, 212, 80, 18, " Auto Undo", F, T, kOwn},
    {90, Lbl, 30, 155, 90, 18, "Current digit count:", F, T, kOwn},
    {91, LblC, 27, 174, 90, 20, "0", F, T, kOwn},
    {92, Btn, 30, 195, 90, 25, "View Number", F, T, kOwn},
    {93, Btn, 368, 215, 55, 20, "Reverse", F, T, kOwn},
    {94, Btn, 600, 237, 42, 20, "X 10", F, T, kOwn},
    {95, Btn, 649, 237, 45, 20, "/ 10", F, T, kOwn},
    {96, Btn, 701, 237, 45, 20, "+UI", F, T, kOwn},
    {97, Btn, 425, 185, 30, 25, "M", F, T, kOwn},
    {98, Btn, 465, 185, 30, 25, "MR", F, T, kOwn},
    {99, Btn, 385, 185, 30, 25, "MC", F, T, kOwn},
    {100, Btn, 368, 237, 55, 20, "GCF M", F, T, kOwn},
    {101, Btn, 843, 185, 35, 25, "Help", F, T, kOwn},
    {102, Btn, 543, 237, 50, 20, "Concat", F, T, kOwn},
    {103, Btn, 752, 215, 50, 20, "LCM", F, T, kOwn},
    {104, Btn, 752, 237, 50, 20, "Analyze", F, T, kOwn},
    {105, Btn, 125, 125, 40, 25, "Is P?", F, T, kOwn},
    {106, Btn, 810, 215, 42, 20, "Fact", F, T, kOwn},
    {107, Btn, 530, 660, 80, 25, "User Manual", F, T, kOwn},
    {108, Drop, 565, 353, 180, 19, "Limits >Caution!<", F, T, kOwn},
    {109, Dig, 750, 353, 80, 20, "", F, T, kOwn},
    {110, Btn, 835, 350, 45, 25, "Apply", F, F, kOwn},
    {111, Btn, 505, 185, 30, 25, "M+", F, T, kOwn},
    {112, Btn, 545, 185, 30, 25, "M-", F, T, kOwn},
    {113, Lbl, 180, 132, 700, 16, "0", F, T, kBlue},
    {114, Btn, 810, 237, 42, 20, "", F, T, kOwn},
    {115, Frm, 175, 118, 706, 34, "", F, T, kOwn},
    {116, Lbl, 625, 665, 90, 18, "Check for updates:", F, T, kOwn},
};

// A null `label` or `field` makes the cases that rest on it false, so a widget of the wrong class
// fails its kind without a crash. The label kinds differ by alignment, and the line-edit kinds by
// validator and read-only state.
bool HasKind(QWidget* w, K kind) {
  auto* label = qobject_cast<QLabel*>(w);
  auto* field = qobject_cast<QLineEdit*>(w);
  // The mask drops the vertical flags: a label aligned left and centred vertically still compares
  // equal to Qt::AlignLeft.
  const auto align = label ? label->alignment() & Qt::AlignHorizontal_Mask : Qt::Alignment();
  switch (kind) {
    case Btn: return qobject_cast<QPushButton*>(w) != nullptr;
    case Chk: return qobject_cast<QCheckBox*>(w) != nullptr;
    case Lbl: return label && align == Qt::AlignLeft;
    case LblC: return label && align == Qt::AlignHCenter;
    case LblR: return label && align == Qt::AlignRight;
    case Frm: return qobject_cast<QGroupBox*>(w) != nullptr;
    // Fld and Dig both refuse a read-only field, and RO requires one, so a line edit fits exactly
    // one of the three.
    case Fld: return field && !field->validator() && !field->isReadOnly();
    case Dig: return field && field->validator() && !field->isReadOnly();
    case RO: return field && field->isReadOnly();
    case List: return qobject_cast<QListView*>(w) != nullptr;
    case Drop: return qobject_cast<QComboBox*>(w) != nullptr;
    case Prog: return qobject_cast<QProgressBar*>(w) != nullptr;
    case Link:
      // Push buttons and check boxes are abstract buttons too, so both are ruled out; the hand
      // cursor then marks the link.
      return qobject_cast<QAbstractButton*>(w) && !qobject_cast<QPushButton*>(w) &&
             !qobject_cast<QCheckBox*>(w) && w->cursor().shape() == Qt::PointingHandCursor;
  }
  return false;
}

class WindowControls : public testing::Test {
 protected:
  static void SetUpTestSuite() { harness::Start(); }
};

TEST_F(WindowControls, EveryControlHasItsKindRectangleTextAndStartState) {
  // Catches a control added without a row, which the loop below would not notice.
  ASSERT_EQ(std::size(kControls), size_t{ctl::kControlCount});
  for (const Expected& e : kControls) {
    SCOPED_TRACE(testing::Message() << "control " << e.id);
    QWidget* w = ctl::Widget(e.id);
    ASSERT_NE(w, nullptr);
    // A direct child of the window has its geometry in window coordinates, which the table's x and
    // y assume. Frames are siblings of the controls drawn inside them, not their parents.
    EXPECT_EQ(w->parentWidget(), harness::Window());
    EXPECT_TRUE(HasKind(w, e.kind));
    EXPECT_EQ(w->geometry(), QRect(e.x, e.y, e.w, e.h));
    EXPECT_EQ(ctl::Text(e.id), e.text);
    EXPECT_EQ(ctl::Checked(e.id), e.ticked);
    EXPECT_EQ(ctl::Enabled(e.id), e.enabled);
    // The platform's own colour depends on the theme, so rows with kOwn have nothing fixed to
    // compare.
    if (e.colour != kOwn) {
      EXPECT_EQ(ctl::TextColor(e.id), e.colour);
    }
  }
}

TEST_F(WindowControls, FieldsHaveTheirLengthLimitsAndTheProgressBarItsRange) {
  for (int id : {ctl::kYourNumber, ctl::kOperand})
    EXPECT_EQ(qobject_cast<QLineEdit*>(ctl::Widget(id))->maxLength(), 10000) << id;
  auto* bar = qobject_cast<QProgressBar*>(ctl::Widget(ctl::kProgress));
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 10);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(WindowControls, DropDownListsHoldTheirItemsAndItemData) {
  struct Item {
    const char* text;
    int64_t data;
  };
  // An item's data is separate from its position: in the kLimits list position 1 carries 2, and in
  // kSegmentPresets position 2 carries 100. The first entry of each list is a heading with data 0.
  const struct {
    int id;
    std::vector<Item> items;
  } lists[] = {
      {ctl::kChaos,
       {{"Level of 'Chaos'", 0}, {"1-none", 0}, {"2-low", 0}, {"3-normal", 0}, {"4-medium", 0},
        {"5-high", 0}, {"6-maximum", 0}}},
      {ctl::kSegmentPresets,
       {{"?> Digits", 0}, {"All", 999}, {"Last 100", 100}, {"Last 300", 300}, {"Last 500", 500},
        {"1000...", 1000}, {"10000...", 10000}, {"20000...", 20000}, {"50000...", 50000}}},
      {ctl::kLimits,
       {{"Limits >Caution!<", 0}, {"Large numbers start", 2}, {"Digits factorization", 3},
        {"Digits view number", 4}, {"Limit 'NextP/PrevP'", 5}, {"Lines for Excel", 6},
        {"Operating number", 7}, {"History lines saved", 8}, {"Limit digits generation", 9}}},
  };
  for (const auto& list : lists) {
    // Fatal on a mismatch, since the loop uses the live count to index the expected items.
    ASSERT_EQ(ctl::ItemCount(list.id), static_cast<int>(list.items.size())) << list.id;
    for (int i = 0; i < ctl::ItemCount(list.id); ++i) {
      EXPECT_EQ(ctl::ItemText(list.id, i), list.items[static_cast<size_t>(i)].text) << list.id;
      EXPECT_EQ(ctl::ItemData(list.id, i), list.items[static_cast<size_t>(i)].data) << list.id << " " << i;
    }
  }
  // Position 0 is the heading, so 4 is "4-medium", the text kControls has for the same list.
  EXPECT_EQ(ctl::Selection(ctl::kChaos), 4);
  EXPECT_EQ(ctl::Selection(ctl::kSegmentPresets), 0);
  EXPECT_EQ(ctl::Selection(ctl::kLimits), 0);
}

TEST_F(WindowControls, WindowIsFixedSizeWithoutMaximiseAndTitledWithTheVersion) {
  QWidget* w = harness::Window();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->size(), QSize(902, 696));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(w->minimumSize(), QSize(902, 696));
  EXPECT_EQ(w->maximumSize(), QSize(902, 696));
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(w->windowTitle().toStdString(), "Quorinell - version 0.91a beta");
  // Opened centred on its screen.
  const QPoint off = w->geometry().center() - w->screen()->availableGeometry().center();
  // manhattanLength adds the offsets of both axes, so one pixel of rounding in each passes (1 + 1
  // = 2), while 2 across and 1 down gives 3 and fails.
  EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
}

TEST_F(WindowControls, ListFontOnTheListsAndTheNumberDisplayOnly) {
  for (const Expected& e : kControls) {
    const bool listFont = e.id == 21 || e.id == 58 || e.id == 65 || e.id == 108 || e.id == 113;
    const QFont f = ctl::Widget(e.id)->font();
    // Compared both ways: the five listed controls must have the list font, and every other
    // control must not.
    EXPECT_EQ(f == ui::ListFont(), listFont) << e.id;
    if (!listFont) continue;
    // QFont holds what was requested; QFontInfo tells which font was found for it, so the family
    // may be either of the two accepted names.
    const QFontInfo shown(f);
    EXPECT_TRUE(shown.family() == "Lucida Console" || shown.family() == "DejaVu Sans Mono")
        << e.id << " " << shown.family().toStdString();
    EXPECT_TRUE(shown.fixedPitch()) << e.id;
    EXPECT_EQ(f.pointSize(), 9) << e.id;
  }
}

TEST_F(WindowControls, EachControlIsReachedByAClickOnItsMiddle) {
  // Frames are drawn behind and let clicks through, so nothing hides the controls inside them.
  for (const Expected& e : kControls) {
    if (e.kind == Frm) continue;
    QWidget* w = ctl::Widget(e.id);
    // childAt gives the topmost widget at that point, passing over those transparent to the mouse.
    QWidget* hit = harness::Window()->childAt(w->geometry().center());
    // The hit may be a part of the control: a list view's viewport covers its middle, so a
    // descendant counts as well.
    EXPECT_TRUE(hit == w || w->isAncestorOf(hit)) << "control " << e.id << " is covered";
  }
}

// The width the text of a label, button, check box or link has inside its control.
int TextRoom(QWidget* w) {
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    QStyleOptionButton o;
    // initFrom copies the widget's rectangle and state into the option; the style computes the
    // contents area from them.
    o.initFrom(b);
    o.text = b->text();
    // The style's contents rectangle leaves out the border; 2 pixels more are held back, so a
    // 40-pixel area gives room for 38.
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width() - 2;
  }
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton o;
    o.initFrom(c);
    o.text = c->text();
    // Leaves out the tick box, so the text has less room than the control's width.
    return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c).width();
  }
  // Labels and links count their full width as room for text.
  return w->width();
}

TEST_F(WindowControls, EveryCaptionFitsItsControl) {
  for (const Expected& e : kControls) {
    if (auto* box = qobject_cast<QComboBox*>(ctl::Widget(e.id))) {
      QStyleOptionComboBox o;
      o.initFrom(box);
      // The edit field leaves out the drop-down arrow. Every item is measured, not just the
      // selected one, because each can come to be shown there.
      const int room =
          box->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, box).width() - 2;
      for (int i = 0; i < box->count(); ++i)
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->itemText(i)), room)
            << "control " << e.id << " item " << box->itemText(i).toStdString();
    }
    // Fields, the results list, frames and the progress bar are not measured; drop-down lists have
    // had their items measured above.
    if (e.kind != Btn && e.kind != Chk && e.kind != Lbl && e.kind != LblC && e.kind != LblR && e.kind != Link)
      continue;
    QWidget* w = ctl::Widget(e.id);
    const QFontMetrics fm(w->font());
    const QString text = QString::fromUtf8(e.text);
    // Measures the table's text, which the first test compares with the live one. Leading spaces
    // count, as in " STOP".
    EXPECT_LE(fm.horizontalAdvance(text), TextRoom(w)) << "control " << e.id << " \"" << e.text << "\"";
    EXPECT_LE(fm.height(), w->height()) << "control " << e.id;
  }
}

}  // namespace
