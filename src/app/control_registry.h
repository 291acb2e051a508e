// The table from control number to widget; only the window that creates the controls fills it.
#pragma once

class QWidget;

namespace ctl {

void Register(int id, QWidget* widget);
void UnregisterAll();
// The widget of a control, or nullptr. For the window, its tests and the control helpers only.
QWidget* Widget(int id);

}  // namespace ctl
