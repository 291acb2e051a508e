// Real Qt dialogs behind the scriptable dialog door.
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>

#include <utility>

namespace dlg {
namespace {

// The local static is built on the first call, so the responder can be set or read at any point of
// start-up. Returning a reference lets SetResponder replace the very object that Ask calls.
Responder& CurrentResponder() {
  static Responder responder;
  return responder;
}

// A string_view need not end with a null, so the length is passed along with the bytes.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The commands break lines with CR; Qt's message box wants LF.
QString DisplayText(std::string_view s) {
  QString t = Q(s);
  // The pair must go first: "three\r\nfour" then gets one LF. If lone CRs were replaced first, the
  // same text would end up with two line breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QChar('\r'), QChar('\n'));
  return t;
}

// Looked up anew for each dialog. It is null when no window of the application is active, and the
// dialog then opens without a parent.
QWidget* Parent() { return QApplication::activeWindow(); }

// Message, AskPath and Input all end up here, so one responder sees each request whatever its
// kind. Without a responder the matching Qt dialog runs and blocks until the user closes it.
Reply Ask(const Request& request) {
  // An empty std::function tests false. A responder's reply goes back untouched: neither the
  // folder separator nor the rule that empty text means cancelled is applied to it, so the
  // responder has to set these itself.
  if (CurrentResponder()) return CurrentResponder()(request);
  Reply reply;
  switch (request.kind) {
    case Kind::Message: {
      QMessageBox::StandardButtons buttons = QMessageBox::Ok;
      QMessageBox::StandardButton def = QMessageBox::Ok;
      if (request.buttons == Buttons::YesNo) {
        buttons = QMessageBox::Yes | QMessageBox::No;
        def = QMessageBox::Yes;
      } else if (request.buttons == Buttons::YesNoCancel) {
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        def = QMessageBox::Yes;
      }
      QMessageBox::Icon icon = request.buttons == Buttons::Ok ? QMessageBox::Information
                                                             : QMessageBox::Question;
      // Only the text goes through DisplayText; the caption is converted but keeps its characters.
      QMessageBox box(icon, Q(request.caption), DisplayText(request.text), buttons, Parent());
      // Pressing Enter takes this button, so both kinds of question default to Yes.
      box.setDefaultButton(def);
      const int r = box.exec();
      // exec returns the StandardButton value of the button pressed. Ok here also catches values
      // that are none of the four buttons; the check below then replaces it according to the
      // button set.
      reply.answer = r == QMessageBox::Yes ? Answer::Yes
                     : r == QMessageBox::No ? Answer::No
                     : r == QMessageBox::Cancel ? Answer::Cancel
                                                : Answer::Ok;
      // Closing a question with the title bar's close box counts as its last button.
      if (r != QMessageBox::Yes && r != QMessageBox::No && r != QMessageBox::Ok &&
          r != QMessageBox::Cancel)
        reply.answer = request.buttons == Buttons::YesNo ? Answer::No
                       : request.buttons == Buttons::YesNoCancel ? Answer::Cancel
                                                                 : Answer::Ok;
      break;
    }
    case Kind::OpenFile:
      reply.text = QFileDialog::getOpenFileName(Parent(), Q(request.caption), Q(request.start),
                                                Q(QtFilter(request.filter)))
                       .toStdString();
      break;
    case Kind::SaveFile:
      // The null argument is Qt's out parameter for the selected filter, so the caller does not
      // learn which filter the user picked.
      reply.text = QFileDialog::getSaveFileName(Parent(), Q(request.caption), Q(request.start),
                                                Q(QtFilter(request.filter)), nullptr,
                                                QFileDialog::DontConfirmOverwrite)
                       .toStdString();
      break;
    case Kind::Folder: {
      QString dir = QFileDialog::getExistingDirectory(Parent(), Q(request.caption), Q(request.start));
      // A cancelled dialog must stay empty. With a separator added it would read as a chosen
      // folder and slip past the empty-text check at the end.
      if (!dir.isEmpty()) {
        dir = QDir::toNativeSeparators(dir);
        // A root folder already ends with a separator and gets no second one.
        if (!dir.endsWith(QDir::separator())) dir += QDir::separator();
      }
      reply.text = dir.toStdString();
      break;
    }
    case Kind::Input: {
      bool ok = false;
      QString t = QInputDialog::getText(Parent(), Q(request.caption), DisplayText(request.text),
                                        QLineEdit::Normal, Q(request.start), &ok);
      reply.cancelled = !ok;
      reply.text = ok ? t.toStdString() : std::string();
      break;
    }
  }
  // Messages are left out because their text is always empty here. For the other kinds, pressing
  // OK on an empty input counts as cancelled too.
  if (request.kind != Kind::Message && reply.text.empty()) reply.cancelled = true;
  return reply;
}

}  // namespace

void SetResponder(Responder responder) { CurrentResponder() = std::move(responder); }

// The request holds its own copies of the strings, so the views need to last only for this call.
// Just the answer is used; a responder's text and cancelled flag are ignored.
Answer Message(std::string_view caption, std::string_view text, Buttons buttons) {
  Request r;
  r.kind = Kind::Message;
  r.caption = caption;
  r.text = text;
  r.buttons = buttons;
  return Ask(r).answer;
}

// The cancelled flag wins over the text: a scripted reply that carries both a path and the flag
// still yields "".
static std::string AskPath(Kind kind, std::string_view title, std::string_view filter,
                           std::string_view start) {
  Request r;
  r.kind = kind;
  r.caption = title;
  r.filter = filter;
  r.start = start;
  Reply reply = Ask(r);
  return reply.cancelled ? std::string() : reply.text;
}

std::string OpenFile(std::string_view title, std::string_view filter, std::string_view start) {
  return AskPath(Kind::OpenFile, title, filter, start);
}

std::string SaveFile(std::string_view title, std::string_view filter, std::string_view start) {
  return AskPath(Kind::SaveFile, title, filter, start);
}

std::string BrowseFolder(std::string_view title, std::string_view start) {
  return AskPath(Kind::Folder, title, {}, start);
}

std::string Input(std::string_view title, std::string_view prompt, std::string_view defaultText) {
  Request r;
  r.kind = Kind::Input;
  r.caption = title;
  r.text = prompt;
  // The start field doubles as the text already filled in when the input dialog opens.
  r.start = defaultText;
  Reply reply = Ask(r);
  return reply.cancelled ? std::string() : reply.text;
}

std::string QtFilter(std::string_view filter) {
  // Pairs of "description|pattern"; Qt needs only the descriptions, which carry the patterns.
  std::string out;
  size_t pos = 0;
  bool description = true;
  // For "TXT (*.txt)|*.txt" (17 characters) the first bar is at 11, so the description is taken
  // and pos becomes 12. No bar follows, so the pattern runs to 17, pos becomes 18 and the loop
  // ends.
  while (pos <= filter.size()) {
    size_t bar = filter.find('|', pos);
    if (bar == std::string_view::npos) bar = filter.size();
    std::string_view part = filter.substr(pos, bar - pos);
    // An empty description is dropped, but the flag below still flips, so the following pairs stay
    // in step.
    if (description && !part.empty()) {
      if (!out.empty()) out += ";;";
      out += part;
    }
    description = !description;
    pos = bar + 1;
  }
  return out;
}

}  // namespace dlg
