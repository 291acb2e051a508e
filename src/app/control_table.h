// The window's layout and vocabulary as data: every control's kind, rectangle, texts and start-up state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/control_ids.h"

namespace ui {

enum class Kind {
  Button,
  CheckBox,
  Label,          // left-aligned static text
  LabelCentred,
  LabelRight,
  Frame,          // a captioned box drawn around a region; the controls only lie inside it
  Field,          // one-line text field
  DigitField,     // one-line text field that takes the digits 0 to 9 only
  ReadOnlyField,
  ResultsList,
  DropDown,
  ProgressBar,
  WebLink,
};

// Options of a control; the start-up ones are applied after the libraries are bound.
enum Flag : unsigned {
  kNoFlags = 0,
  kMax10000 = 1u << 0,   // the field takes at most 10,000 characters
  kListFont = 1u << 1,   // shown in the list font instead of the window's font
  kTicked = 1u << 2,     // ticked at start-up
  kDisabled = 1u << 3,   // disabled at start-up
};

inline constexpr uint32_t kNoColour = 0xFFFFFFFFu;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kGreen = 0x008000;
inline constexpr uint32_t kBlack = 0x000000;

struct ControlRow {
  int id;
  Kind kind;
  int x, y, w, h;
  const char* text;       // the text the control is created with
  unsigned flags;
  const char* startText;  // the text set among the start-up states, or nullptr
  uint32_t startColour;   // the text colour set among the start-up states, or kNoColour
};

// Rows 0..116, row k for control k.
const std::array<ControlRow, ctl::kControlCount>& ControlTable();

struct DropItem {
  const char* text;
  int64_t data;
};

struct DropList {
  int id;
  std::vector<DropItem> items;
  int selected;  // the item selected at start-up
};

// The three drop-down lists (58, 65, 108) with their items, item data and start-up selection.
const std::vector<DropList>& DropLists();

// The window's fixed client area and its titles.
inline constexpr int kClientWidth = 902;
inline constexpr int kClientHeight = 696;
inline constexpr const char* kInitialTitle = "Quorinell";
inline constexpr const char* kTitlePrefix = "Quorinell - version ";

// The colour of the web link while the mouse is over it.
inline constexpr uint32_t kLinkHoverColour = kBlack;

}  // namespace ui
