// The one door to every modal dialog, so the user's answers can be scripted and each request seen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dlg {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };
enum class Kind { Message, OpenFile, SaveFile, Folder, Input };

// One dialog shown to the user. Texts are UTF-8; message texts break lines with CR and
// separate paragraphs with CR CR, as the commands write them.
struct Request {
  Kind kind = Kind::Message;
  std::string caption;   // message caption, dialog title
  std::string text;      // message text, input prompt
  Buttons buttons = Buttons::Ok;
  std::string filter;    // "Name (*.ext)|*.ext"
  std::string start;     // starting folder, proposed name or default input text
};

// The user's answer: a button for messages, a path or text for the others ("" = cancelled).
struct Reply {
  Answer answer = Answer::Ok;
  std::string text;
  bool cancelled = false;
};

using Responder = std::function<Reply(const Request&)>;

// Tests install a responder that answers instead of the user; an empty one restores real dialogs.
void SetResponder(Responder responder);

Answer Message(std::string_view caption, std::string_view text, Buttons buttons = Buttons::Ok);

// File dialogs return the chosen path, or "" when the user cancels. `start` is the starting
// folder or a proposed file name (optionally with a folder). The save dialog asks no overwrite
// question of its own: the commands ask theirs.
std::string OpenFile(std::string_view title, std::string_view filter, std::string_view start = {});
std::string SaveFile(std::string_view title, std::string_view filter, std::string_view start = {});

// The chosen folder ending with the platform's folder separator, or "" when cancelled.
std::string BrowseFolder(std::string_view title, std::string_view start);

// The text typed, or "" when cancelled.
std::string Input(std::string_view title, std::string_view prompt, std::string_view defaultText);

// Converts "Name (*.ext)|*.ext|Other (*.x)|*.x" to Qt's "Name (*.ext);;Other (*.x)".
std::string QtFilter(std::string_view filter);

}  // namespace dlg
