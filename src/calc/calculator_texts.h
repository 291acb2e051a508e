// The lines and messages of the calculator and its memory commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

inline constexpr const char* kProblem = "Problem!";
inline constexpr const char* kAttention = "Attention!";
inline constexpr const char* kNeedNumber = "You need to have a number stored in the program's memory.";
inline constexpr const char* kOperandTooLong = "Value with a maximum of 10,000 digits!";
inline constexpr const char* kPlacedInMemory = ", placed in memory";
inline constexpr const char* kOnlyPresented = ", was calculated; disable Auto Undo to keep it in memory";
inline constexpr const char* kUndoNote = " Undo last calculation";
inline constexpr const char* kMemoryEmptyForMR = "Calculator memory is empty! Use M first.";
inline constexpr const char* kMemoryAlreadyEmpty = "Calculator memory is already empty!";
inline constexpr const char* kRecalledLine = "MR: Number retrieved from calculator memory";
inline constexpr const char* kClearedLine = "C: Calculator memory cleared";
inline constexpr const char* kAutoUndoOnLine = "Auto Undo [ON]: calculated numbers will only be presented here.";
inline constexpr const char* kAutoUndoOffLine = "Auto Undo [OFF]: calculated numbers will be stored in memory.";
inline constexpr const char* kNothingToView = "There is currently no number generated in memory!";
// View Number lists the number in lines of this many digits.
inline constexpr int64_t kViewLineLength = 122;

std::string InvalidDigitMessage(std::string_view character);  // "Invalid digit 'a' within the value"
std::string InvalidNumberMessage(std::string_view reason);
// ConfirmText + CR CR + "Continue?"
std::string Question(std::string_view text);
// "New number with " + count + " digits " + description + note + tail
std::string NewNumberLine(int64_t digits, std::string_view description, std::string_view note,
                          std::string_view tail);
std::string ValueUsedLine(std::string_view value);
std::string StoredLine(int64_t digits);        // "With 3 digits stored in calculator memory"
std::string MemoryPlusLine(int64_t digits);    // "M+: Memory now has 2 digits"
std::string MemoryMinusLine(int64_t digits);   // "M-: Memory now has 1 digits (ABS)"
std::string ViewHeadingLine(int64_t digits);   // "Number in memory with 3000 digits:"
std::string ViewTooLongMessage(int64_t limit);

}  // namespace calc
