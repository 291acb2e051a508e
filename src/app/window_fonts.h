// The window's two fonts: the default font of every control and the list font.
#pragma once

#include <QFont>

namespace ui {

// The default font of the controls, sized so that every label, button and check box text fits
// its rectangle.
QFont WindowFont();

// "Lucida Console" 9 pt, or a monospace face where it is missing (results list, drop-down lists,
// number display).
const QFont& ListFont();

}  // namespace ui
