// Small helpers through which commands read and change the window's controls by number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/control_ids.h"

namespace ctl {

// Texts are UTF-8. For a drop-down list Text is the selected item's text; for a check box its label.
std::string Text(int id);
void SetText(int id, std::string_view text);

bool Checked(int id);
void SetChecked(int id, bool checked);

bool Enabled(int id);
void SetEnabled(int id, bool enabled);

// Drop-down lists: the selected item's index; the results list: the selected line or -1.
int Selection(int id);
void SetSelection(int id, int index);

// Drop-down list items.
int ItemCount(int id);
std::string ItemText(int id, int index);
int64_t ItemData(int id, int index);

// Text colour of a label, as 0xRRGGBB.
void SetTextColor(int id, uint32_t rgb);
uint32_t TextColor(int id);

// Progress bar.
void SetRange(int id, int minimum, int maximum);
void SetPosition(int id, int position);

}  // namespace ctl
