// The main window: creation from the control table, start-up states, and the close request.
#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <string>

#include "app/control_registry.h"
#include "app/control_table.h"
#include "app/control_widgets.h"
#include "app/controls.h"
#include "app/dispatch.h"
#include "app/results_model.h"
#include "app/window_fonts.h"
#include "core/program_constants.h"

namespace ui {
namespace {

// Builds the window from the control table and routes user actions to the dispatcher by control
// number. The constructor creates and registers every widget, which must happen before lists are
// filled or start-up states applied, because those steps look widgets up by number. Clicks, list
// choices and redirected pastes all end in dispatch::ControlEvent, while closing goes through
// dispatch::CloseRequest.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Splits 0xRRGGBB into its bytes: 0x008000 becomes red 0, green 128, blue 0.
QColor Colour(uint32_t rgb) { return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

// The number fields' own Paste buttons: a keyboard or menu paste into the field runs that button's
// command, so both refuse a number above the Operating number limit in the same words.
int PasteButtonOf(int field) {
  // The -1 result means the field has no Paste button, so no pasteCommand is set for it.
  switch (field) {
    case ctl::kYourNumber:
      return ctl::kYourPaste;
    case ctl::kOperand:
      return ctl::kOperandPaste;
    default:
      return -1;
  }
}

void OnClick(QAbstractButton* b, int id) {
  // The button is also the connection's context, so the connection ends with it. Qt emits clicked
  // for user clicks but not for setChecked, so ticking a box that way runs no command.
  QObject::connect(b, &QAbstractButton::clicked, b, [id] { dispatch::ControlEvent(id); });
}

// The parent owns the returned widget. A new Kind needs its own case here, because the constructor
// uses the result without a null check.
QWidget* Create(const ControlRow& c, QWidget* parent) {
  switch (c.kind) {
    case Kind::Button: {
      auto* b = new QPushButton(Q(c.text), parent);
      b->setAutoDefault(false);
      OnClick(b, c.id);
      return b;
    }
    case Kind::CheckBox: {
      auto* b = new QCheckBox(Q(c.text), parent);
      OnClick(b, c.id);
      return b;
    }
    case Kind::Label:
    case Kind::LabelCentred:
    case Kind::LabelRight: {
      auto* l = new QLabel(Q(c.text), parent);
      // Without this, QLabel guesses the format and could render text resembling HTML as markup.
      l->setTextFormat(Qt::PlainText);
      const Qt::Alignment h = c.kind == Kind::LabelCentred ? Qt::AlignHCenter
                              : c.kind == Kind::LabelRight ? Qt::AlignRight
                                                           : Qt::AlignLeft;
      l->setAlignment(h | Qt::AlignTop);
      return l;
    }
    case Kind::Frame: {
      // Drawn behind the controls that lie in it, and never in the way of their clicks.
      auto* g = new QGroupBox(Q(c.text), parent);
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      g->setFocusPolicy(Qt::NoFocus);
      return g;
    }
    case Kind::Field:
    case Kind::DigitField:
    case Kind::ReadOnlyField: {
      QLineEdit* e;
      if (c.kind == Kind::DigitField) {
        auto* d = new DigitField(Q(c.text), parent);
        if (const int button = PasteButtonOf(c.id); button >= 0)
          d->pasteCommand = [button] { dispatch::ControlEvent(button); };
        e = d;
      } else {
        e = new QLineEdit(Q(c.text), parent);
      }
      if (c.kind == Kind::ReadOnlyField) e->setReadOnly(true);
      if (c.flags & kMax10000) e->setMaxLength(10000);
      return e;
    }
    case Kind::ResultsList: {
      auto* v = new results::ResultsView(parent);
      // The number is copied into the callback, which therefore does not depend on the row
      // reference.
      v->onUserEvent = [id = c.id] { dispatch::ControlEvent(id); };
      return v;
    }
    case Kind::DropDown: {
      auto* box = new QComboBox(parent);
      // Qt emits activated only when the user picks an item, so setCurrentIndex in FillLists
      // triggers no command.
      QObject::connect(box, &QComboBox::activated, box, [id = c.id](int) { dispatch::ControlEvent(id); });
      return box;
    }
    case Kind::ProgressBar: {
      auto* p = new QProgressBar(parent);
      p->setRange(0, 10);
      p->setValue(0);
      p->setTextVisible(false);
      return p;
    }
    case Kind::WebLink: {
      auto* link = new WebLink(parent, Colour(kLinkHoverColour));
      link->setText(Q(c.text));
      OnClick(link, c.id);
      return link;
    }
  }
  return nullptr;
}

}  // namespace

// CustomizeWindowHint drops the default decorations, leaving those listed; there is no maximize
// button, in keeping with the fixed size.
MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(Q(kInitialTitle));
  setFixedSize(kClientWidth, kClientHeight);
  // Registration must finish before the frame loop below looks widgets up. That loop runs
  // backwards because each lower() goes beneath all siblings: the table's first frame is lowered
  // last and ends up rearmost, so outer frames must precede inner ones in the table.
  for (const ControlRow& c : ControlTable()) {
    QWidget* w = Create(c, this);
    w->setGeometry(c.x, c.y, c.w, c.h);
    ctl::Register(c.id, w);
  }
  // Frames go to the back, the outer ones behind the inner ones.
  for (auto it = ControlTable().rbegin(); it != ControlTable().rend(); ++it)
    if (it->kind == Kind::Frame) ctl::Widget(it->id)->lower();
}

void MainWindow::ShowCentred() {
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    // Half of 902 by 696 is 451 by 348, subtracted from the centre of the area to get the top-left
    // corner. With no screen, placement is left to the window system.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  setWindowTitle(Q(kTitlePrefix) + Q(core::kVersionText));
}

void MainWindow::FillLists() {
  for (const ControlRow& c : ControlTable())
    if (c.flags & kListFont) ctl::Widget(c.id)->setFont(ListFont());
  for (const DropList& list : DropLists()) {
    auto* box = qobject_cast<QComboBox*>(ctl::Widget(list.id));
    // Adding the first item to an empty box changes its current index, so signals stay blocked
    // while the list is filled.
    const QSignalBlocker block(box);
    for (const DropItem& item : list.items) box->addItem(Q(item.text), QVariant::fromValue<qlonglong>(item.data));
    box->setCurrentIndex(list.selected);
  }
}

void MainWindow::ApplyStartStates() {
  for (const ControlRow& c : ControlTable()) {
    if (c.flags & kTicked) ctl::SetChecked(c.id, true);
    if (c.flags & kDisabled) ctl::SetEnabled(c.id, false);
    // A null startText keeps the creation text, whereas an empty string would clear it.
    if (c.startText) ctl::SetText(c.id, c.startText);
    if (c.startColour != kNoColour) ctl::SetTextColor(c.id, c.startColour);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window stays until shut-down destroys it; the request only sets the quit flag.
  event->ignore();
  // A request arriving while a command runs is dropped, not queued, so the user has to close the
  // window again afterwards.
  dispatch::CloseRequest();
}

}  // namespace ui
