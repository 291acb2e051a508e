// The program's one window: fixed size, its controls made from the control table.
#pragma once

#include <QWidget>

namespace ui {

class MainWindow : public QWidget {
 public:
  // Creates the window titled "Quorinell" and its 117 controls in number order, each registered
  // under its number; user events on them go to the dispatcher.
  MainWindow();

  // Shows the window centred on its screen, then gives it the title with the version.
  void ShowCentred();
  // The list font on its controls and the items of the drop-down lists.
  void FillLists();
  // The controls' start-up texts, ticks, enabled states and colours.
  void ApplyStartStates();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace ui
