// The calculator window tests' fixture: a clean calculator state and one call per button press.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calctest {

using Lines = std::vector<std::string>;

extern const std::string kSeparator;

class CalcWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Ticks or unticks Auto Undo with a real click when it is not as wanted; the list is cleared.
  static void SetAutoUndo(bool on);
  // The number in memory and the operand field are set, the list cleared, the button pressed;
  // returns the list's lines.
  static Lines Press(int button, const std::string& number, const std::string& operand = "");
  // Presses a button on the state as it is; returns the lines it added.
  static Lines PressAgain(int button);
  static void SetMemory(const std::string& digits);
  static std::string MemoryDigits();
  // The texts of the message boxes seen since the last ResetDialogs.
  static std::vector<std::string> MessagesSeen();
};

}  // namespace calctest
