// The two control kinds Qt lacks as such: the digits-only field's filter and the web link.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QValidator>
#include <functional>

namespace ui {

// Keeps only the digits 0 to 9 of whatever reaches the field: a typed letter changes nothing, a
// pasted "12a3" becomes "123".
class DigitsOnly : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// A digits-only field. A paste (keystroke, context menu, middle click) keeps the pasted text's
// digits and then as many of them as still fit the field's length limit, so separators in the
// pasted text never use up room. A field with a Paste button of its own runs that button's command
// for a keystroke or menu paste instead.
class DigitField : public QLineEdit {
 public:
  DigitField(const QString& text, QWidget* parent);
  void PasteDigits(const QString& text);
  std::function<void()> pasteCommand;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void PasteClipboard();
};

// A text that acts as a link: a hand pointer over it, its text colour, and a hover colour.
class WebLink : public QAbstractButton {
 public:
  WebLink(QWidget* parent, QColor hoverColour);
  // The colour the text is painted in now.
  QColor ShownColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QColor hover_;
  bool hovered_ = false;
};

}  // namespace ui
