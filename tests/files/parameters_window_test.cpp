// SAVE and LOAD through the real window: everything saved comes back, the large-number question,
// the file's name, the saved result lines, and files that are refused or cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "calc/calculator_state.h"
#include "core/control_ids.h"
#include "core/settings.h"
#include "engine/bigint.h"
#include "engine/number_state.h"
#include "files/commands/parameters_controls.h"
#include "platform/dialogs.h"
#include "support/app_harness.h"
#include "support/test_folders.h"
#include "support/window_suite.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The tests queue answers for the dialogs, click SAVE or LOAD, and then look at the dialogs shown,
// the bytes of the file and the state of the program. That state is global: the number in memory,
// the calculator memory, the settings, the controls and the results list. SetUp therefore gives
// these known values before each test, and Snapshot flattens them into one list of strings for a
// before-and-after comparison. Answers must be queued before the click, in the order in which the
// command asks for them.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines; every line must end with CR LF.
Strings FileLines(const fs::path& p) {
  const std::string text = ReadFile(p);
  Strings lines;
  size_t start = 0;
  // After the last CR LF `start` points just behind it, which is the end of the text only if
  // nothing follows. For "a\r\nb" it stops at 3 while the size is 4, and the check below fails.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

std::string Memory() { return BigIntToDigits(calc::CalculatorMemory); }
void SetMemory(const std::string& digits) { BigIntFromDigits(calc::CalculatorMemory, digits); }

// Every value SAVE stores and LOAD puts back, and what LOAD derives from them.
Strings Snapshot() {
  // The display and the digit count are derived from the number, so a LOAD that set the number
  // without refreshing them would not match.
  Strings s = {engine::NumberInMemory, std::to_string(engine::DigitCount), ctl::Text(ctl::kNumberDisplay),
               ctl::Text(ctl::kDigitCount), ctl::Text(ctl::kOperand), Memory(),
               std::to_string(ctl::Selection(ctl::kChaos))};
  for (int id : files::kParameterFields) s.push_back(ctl::Text(id));
  for (int id : files::kParameterBoxes) s.push_back(ctl::Checked(id) ? "1" : "0");
  // Both the limits in force and the settings lines are taken, because a line could be restored
  // without its limit taking effect.
  for (const core::Limit limit : core::kLimits) s.push_back(std::to_string(core::LimitOf(limit)));
  for (const std::string& line : core::KeptSettingsLines()) s.push_back(line);
  for (const std::string& line : harness::Lines()) s.push_back(line);
  return s;
}

constexpr char kFolderPrefix[] = "qz_parameters_";

class Parameters : public harness::WindowSuite<kFolderPrefix> {
 protected:
  void SetUp() override {
    harness::ResetDialogs();
    // Boxes with an id below kFirst0 start ticked and the others start clear, so both states occur
    // in a saved file.
    for (int id : files::kParameterBoxes) ctl::SetChecked(id, id < ctl::kFirst0);
    for (int id : files::kParameterFields) ctl::SetText(id, "");
    ctl::SetText(ctl::kTotalDigits, "1111");
    ctl::SetText(ctl::kOperand, "");
    ctl::SetSelection(ctl::kChaos, 4);
    core::SetDefaultLimits();
    core::WorkDirectory.clear();
    engine::NumberInMemory = "12";
    SetMemory("0");
    results::Clear();
  }
  void TearDown() override {
    harness::ResetDialogs();
    core::SetDefaultLimits();
    core::WorkDirectory.clear();
    SetMemory("0");
  }

  // SAVE answered with `path` in the save dialog (and `answers` for the message boxes before it).
  static void Save(const fs::path& path, std::initializer_list<dlg::Answer> answers = {}) {
    // Clearing first means Seen() afterwards holds the dialogs of this one command.
    harness::ResetDialogs();
    // The large-number question comes before the save dialog, so its answer is queued before the
    // file name. Questions that come after the dialog, such as the one about replacing a file,
    // cannot be answered through this helper.
    for (dlg::Answer a : answers) harness::Answer(a);
    harness::AnswerText(path.string());
    harness::Click(ctl::kSaveParameters);
  }
  static void Load(const fs::path& path) {
    harness::ResetDialogs();
    harness::AnswerText(path.string());
    harness::Click(ctl::kLoadParameters);
  }
  static std::string Generate() {
    harness::Click(ctl::kStartGeneration);
    // The number is returned as a copy, so it can still be compared after the number in memory has
    // changed.
    return engine::NumberInMemory;
  }
};

TEST_F(Parameters, SaveThenLoadRestoresEveryValueAndTheNextRunGivesTheSameNumber) {
  // Parameters that all change the run's seed, and the settings around them.
  for (int id : {ctl::kFinal3, ctl::kFirst5}) ctl::SetChecked(id, false);
  for (int id : {ctl::kFirst0, ctl::kAllowReturn, ctl::kPhi}) ctl::SetChecked(id, true);
  ctl::SetSelection(ctl::kChaos, 2);
  ctl::SetText(ctl::kTotalDigits, "25");
  ctl::SetText(ctl::kBlockSize, "5");
  ctl::SetText(ctl::kSegment, "3");
  // The calculator memory through M, before the run replaces the number in memory.
  engine::NumberInMemory = "-123456789012345678901234567890";
  harness::Click(ctl::kMemStore);
  ASSERT_EQ(Memory(), "-123456789012345678901234567890");
  results::Append("before the run");
  const std::string number = Generate();
  ASSERT_EQ(number.size(), 25u);
  ctl::SetText(ctl::kSegmentStart, "2");
  ctl::SetText(ctl::kSegmentEnd, "9");
  ctl::SetText(ctl::kYourNumber, "12345");
  ctl::SetText(ctl::kOperand, "777");
  core::WorkDirectoryLine() = "/chosen/";
  ctl::SetText(ctl::kWorkDir, "/typed/");  // the field's own text is saved, the chosen folder wins on LOAD
  // The limit in force and its settings line are set as a pair. The file carries the line, and
  // after LOAD the limit has to match it again.
  core::SetLimit(core::kLargeNumbersStart, 20000);
  core::LimitLine(core::kLargeNumbersStart) = "20000";
  core::SetLimit(core::kHistoryLinesSaved, 600);
  core::LimitLine(core::kHistoryLinesSaved) = "600";
  // Index 29 is the 30th setting and follows the three number lines: 3 + 30 = 33. The trailing
  // space must survive as well.
  core::KeptSettingsLines()[29] = "kept as it is ";  // the parameters file's line 33
  const int64_t listed = results::Count();
  ASSERT_GT(listed, 3);

  const fs::path file = folder_ / "all.qzl";
  Save(file);
  EXPECT_EQ(harness::Seen().size(), 1u);  // the save dialog only: no question, no message
  const Strings lines = FileLines(file);
  ASSERT_EQ(lines.size(), static_cast<size_t>(80 + listed));
  EXPECT_EQ(lines[0], number);
  EXPECT_EQ(lines[1], "777");
  EXPECT_EQ(lines[2], "-123456789012345678901234567890");
  EXPECT_EQ(lines[3], "/chosen/");
  EXPECT_EQ(lines[55], "/typed/");
  EXPECT_EQ(lines[61], "2");
  EXPECT_EQ(lines[79], std::to_string(listed));
  // LOAD puts the chosen folder in this field in place of the saved "/typed/". The field is set
  // the same way before the snapshot, or the comparison after LOAD would fail on it.
  ctl::SetText(ctl::kWorkDir, "/chosen/");
  const Strings saved = Snapshot();

  // Everything else, then LOAD.
  for (int id : files::kParameterBoxes) ctl::SetChecked(id, !ctl::Checked(id));
  for (int id : files::kParameterFields) ctl::SetText(id, "9");
  ctl::SetSelection(ctl::kChaos, 5);
  ctl::SetText(ctl::kOperand, "1");
  SetMemory("5");
  core::SetDefaultLimits();
  engine::NumberInMemory = "3";
  results::Clear();
  results::Append("other");
  // Without a difference here, the equality after LOAD would prove nothing.
  ASSERT_NE(Snapshot(), saved);
  Load(file);
  ASSERT_EQ(harness::Seen().size(), 1u);
  EXPECT_EQ(harness::Seen()[0].kind, dlg::Kind::OpenFile);
  EXPECT_EQ(Snapshot(), saved);
  // Restored lines carry no data, so none of them offers a rebuild.
  for (int64_t i = 0; i < results::Count(); ++i) EXPECT_EQ(results::Data(i), 0) << i;
  EXPECT_EQ(results::Selected(), -1);
  EXPECT_FALSE(ctl::Enabled(ctl::kRetrieve));

  // The run is repeated from the loaded parameters alone, so the same number shows that what the
  // seed depends on came back.
  EXPECT_EQ(Generate(), number);
  // The run replaced the number in memory but not the calculator memory, so recalling it gives the
  // stored number with its sign.
  harness::Click(ctl::kMemRecall);
  EXPECT_EQ(engine::NumberInMemory, "-123456789012345678901234567890");
}

TEST_F(Parameters, LargeNumbersAreStoredOnlyWhenTheUserSaysYes) {
  const std::string big(100001, '7');
  const std::string limit(100000, '3');
  const std::string intro = "Large numbers were detected:\r\r";
  const std::string ask = "\rSave them in the parameters file?";
  struct Case {
    std::string number, memory;
    std::initializer_list<dlg::Answer> answers;
    std::string question;   // "" = none asked
    bool written;
    std::string line1, line3;
  };
  // The question starts at 100,001 digits; 100,000 are saved without asking. No stores "0" for
  // both numbers, even for the short "12", and Cancel ends SAVE before the file dialog. An empty
  // number in memory is written as "0".
  const Case cases[] = {
      {"", "0", {}, "", true, "0", "0"},
      {"0", "12", {}, "", true, "0", "12"},
      {limit, "12", {}, "", true, limit, "12"},
      {big, "12", {dlg::Answer::No}, intro + "Number in memory: 100001 digits (100 KB)\r" + ask, true, "0", "0"},
      {big, "12", {dlg::Answer::Yes}, intro + "Number in memory: 100001 digits (100 KB)\r" + ask, true, big, "12"},
      {"5", big + "7", {dlg::Answer::Cancel}, intro + "Calculator memory: 100002 digits (100 KB)\r" + ask, false, "", ""},
      {big, big, {dlg::Answer::Yes},
       intro + "Number in memory: 100001 digits (100 KB)\rCalculator memory: 100001 digits (100 KB)\r" + ask, true, big,
       big},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // The files are numbered by case and used again below: large0 is the one without a number and
    // large4 the one saved whole after Yes.
    const fs::path file = folder_ / ("large" + std::to_string(n++) + ".qzl");
    engine::NumberInMemory = c.number;
    SetMemory(c.memory);
    Save(file, c.answers);
    const auto& seen = harness::Seen();
    const size_t questions = c.question.empty() ? 0 : 1;
    // The question and the save dialog make two, a short number shows the save dialog alone, and
    // Cancel leaves just the question.
    ASSERT_EQ(seen.size(), questions + (c.written ? 1 : 0));
    if (questions) {
      EXPECT_EQ(seen[0].caption, "Attention!");
      EXPECT_EQ(seen[0].buttons, dlg::Buttons::YesNoCancel);
      EXPECT_EQ(seen[0].text, c.question);
    }
    if (!c.written) {
      EXPECT_FALSE(fs::exists(file));
      continue;
    }
    const Strings lines = FileLines(file);
    ASSERT_GE(lines.size(), 80u);
    // Comparing inside EXPECT_TRUE makes a failure print the length instead of 100,001 digits.
    EXPECT_TRUE(lines[0] == c.line1) << lines[0].size();
    EXPECT_TRUE(lines[2] == c.line3) << lines[2].size();
  }

  // Loading the file saved without a number: the number in memory is "0", the memory unchanged.
  SetMemory("99");
  Load(folder_ / "large0.qzl");
  EXPECT_EQ(engine::NumberInMemory, "0");
  EXPECT_EQ(ctl::Text(ctl::kDigitCount), "1");
  EXPECT_EQ(Memory(), "99");
  // A number of 100,001 digits comes back whole; the display shortens it.
  Load(folder_ / "large4.qzl");
  EXPECT_TRUE(engine::NumberInMemory == big);
  EXPECT_EQ(ctl::Text(ctl::kDigitCount), "100,001");
  // The display keeps the first and last 48 digits with three dots between them, 99 characters in
  // all.
  EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), std::string(48, '7') + "..." + std::string(48, '7'));
}

TEST_F(Parameters, TheNameTheDialogsAndTheReplaceQuestion) {
  core::WorkDirectory = folder_.string() + "/";
  const fs::path run1 = folder_ / "run1";
  Save(run1);
  ASSERT_EQ(harness::Seen().size(), 1u);
  const dlg::Request& dialog = harness::Seen()[0];
  EXPECT_EQ(dialog.kind, dlg::Kind::SaveFile);
  EXPECT_EQ(dialog.caption, "Save as...");
  EXPECT_EQ(dialog.filter, "Quorinell (*.qzl)|*.qzl");
  // The proposed name starts with the work directory, which is why that was set with a slash at
  // its end, and goes on with the date and time.
  EXPECT_TRUE(std::regex_match(dialog.start, std::regex(core::WorkDirectory + R"(Quorinell_\d\d_\d\d_\d{4}_\d\d_\d\dh\.qzl)")))
      << dialog.start;
  EXPECT_TRUE(fs::exists(folder_ / "run1.qzl"));
  EXPECT_FALSE(fs::exists(run1));
  Save(folder_ / "run1.QZL");
  EXPECT_TRUE(fs::exists(folder_ / "run1.QZL.qzl"));

  // An existing file: No asks for the name again, Cancel writes nothing, Yes replaces.
  const fs::path old = folder_ / "old.qzl";
  std::ofstream(old, std::ios::binary) << "old";
  engine::NumberInMemory = "444";
  // The answers are queued by hand because the replace question follows the dialog: name, No, name
  // again, Cancel. That makes four dialogs, and the second save dialog must propose the same name
  // as the first.
  harness::ResetDialogs();
  harness::AnswerText(old.string());
  harness::Answer(dlg::Answer::No);
  harness::AnswerText(old.string());
  harness::Answer(dlg::Answer::Cancel);
  harness::Click(ctl::kSaveParameters);
  const auto& seen = harness::Seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].caption, "The file already exists!");
  EXPECT_EQ(seen[1].text, "Do you want to replace the existing one?");
  EXPECT_EQ(seen[1].buttons, dlg::Buttons::YesNoCancel);
  EXPECT_EQ(seen[2].kind, dlg::Kind::SaveFile);
  EXPECT_EQ(seen[2].start, seen[0].start);
  EXPECT_EQ(ReadFile(old), "old");
  harness::ResetDialogs();
  harness::AnswerText(old.string());
  harness::Answer(dlg::Answer::Yes);
  harness::Click(ctl::kSaveParameters);
  EXPECT_EQ(FileLines(old).at(0), "444");

  // A cancelled dialog writes nothing; LOAD's dialog starts in the work directory.
  const auto before = std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
  // An empty name stands for a cancelled dialog.
  Save("");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), before);
  Load("");
  ASSERT_EQ(harness::Seen().size(), 1u);
  EXPECT_EQ(harness::Seen()[0].caption, "Locate the file with parameters.");
  EXPECT_EQ(harness::Seen()[0].filter, "Quorinell QZL (*.qzl)|*.qzl");
  EXPECT_EQ(harness::Seen()[0].start, core::WorkDirectory);
  EXPECT_EQ(engine::NumberInMemory, "444");
}

TEST_F(Parameters, TheLastHistoryLinesAreSaved) {
  Strings listed;
  for (int i = 0; i < 700; ++i) listed.push_back("line " + std::to_string(i));
  results::AppendMany(listed);
  const fs::path file = folder_ / "history.qzl";
  Save(file);
  const Strings lines = FileLines(file);
  ASSERT_EQ(lines.size(), 580u);
  EXPECT_EQ(lines[79], "500");
  EXPECT_EQ(Strings(lines.begin() + 80, lines.end()), Strings(listed.begin() + 200, listed.end()));

  results::Clear();
  Load(file);
  EXPECT_EQ(harness::Lines(), Strings(listed.begin() + 200, listed.end()));
}

TEST_F(Parameters, AFileThatIsNoParametersFileIsRefusedAndChangesNothing) {
  results::Append("kept");
  ctl::SetText(ctl::kBlockSize, "8");
  SetMemory("31");
  const fs::path good = folder_ / "good.qzl";
  Save(good);
  const std::string text = ReadFile(good);
  // Taken after the good file is saved, this is the state that each refused LOAD below must leave
  // as it was.
  const Strings before = Snapshot();

  const fs::path truncated = folder_ / "truncated.qzl";
  size_t cut = 0;
  // Each step moves behind the next CR LF, so after 60 steps the cut keeps exactly 60 complete
  // lines.
  for (int i = 0; i < 60; ++i) cut = text.find("\r\n", cut) + 2;
  std::ofstream(truncated, std::ios::binary) << text.substr(0, cut);
  const fs::path binary = folder_ / "binary.qzl";
  // The length of 16 is needed because the text holds zero bytes. A whole valid record follows
  // them, so the file has enough lines and is refused for its bytes.
  std::ofstream(binary, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << text;
  const fs::path beyond = folder_ / "beyond.qzl";
  // The list holds the one line "kept", so its count of 1 is raised to 2 and one line is missing.
  std::ofstream(beyond, std::ios::binary) << text.substr(0, text.rfind("1\r\nkept\r\n")) << "2\r\nkept\r\n";
  const fs::path huge = folder_ / "huge.qzl";
  // The first line is replaced by a number one digit over the largest allowed; the rest of the
  // record stays valid.
  std::ofstream(huge, std::ios::binary) << std::string(78'000'001, '7') << text.substr(text.find("\r\n"));
  // Both ends of the pipe stay open, so even a LOAD that waited for a writer would not wait here.
  const fs::path pipe = folder_ / "pipe.qzl";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The reading end has to be opened first: a non-blocking open for writing fails on a pipe that
  // nobody reads.
  const int pipeReader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  const int pipeWriter = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(pipeWriter, 0);
  const auto notParameters = [](const fs::path& file, const std::string& reason) {
    return "The file is not a parameters file:\r" + file.string() + "\r\rNothing was loaded: " + reason;
  };
  struct Case {
    fs::path file;
    std::string message;
  };
  const Case cases[] = {
      {truncated, notParameters(truncated, "it has 60 lines where a parameters file has at least 80.")},
      {binary, notParameters(binary, "it holds binary data.")},
      {beyond, notParameters(beyond, "line 80 announces 2 result lines, but 1 follow.")},
      {huge, "Currently, the system does not work with more than 78000000 digits!\r\rNothing was loaded from " +
                 huge.string() + ": line 1 holds a number of 78,000,001 digits."},
      {pipe, "The file cannot be loaded:\r" + pipe.string() + "\rNot a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    harness::ResetDialogs();
    harness::AnswerText(c.file.string());
    // This answers the message box that follows the file dialog, so each case shows two dialogs.
    harness::Answer(dlg::Answer::Ok);
    harness::Click(ctl::kLoadParameters);
    ASSERT_EQ(harness::Seen().size(), 2u);
    EXPECT_EQ(harness::Seen()[1].caption, "Problem!");
    EXPECT_EQ(harness::Seen()[1].text, c.message);
    EXPECT_EQ(Snapshot(), before);
  }
  ::close(pipeWriter);
  ::close(pipeReader);
  // A file that cannot be opened ends the command without a message.
  Load(folder_ / "missing.qzl");
  EXPECT_EQ(harness::Seen().size(), 1u);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(Parameters, AFailedWriteIsReportedAndKeepsTheOldFile) {
  const fs::path old = folder_ / "keep.qzl";
  std::ofstream(old, std::ios::binary) << "old";
  // 500 of these lines are saved by default, each 102 bytes with its CR LF. That is about 51,000
  // bytes, far beyond the limit of 4096, so the write is sure to fail.
  Strings listed(600, std::string(100, 'x'));
  results::AppendMany(listed);

  {
    // The file size limit stops the write half-way.
    const testfs::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    harness::ResetDialogs();
    harness::AnswerText(old.string());
    // Yes agrees to replace the old file, and the Ok below answers the problem message, which
    // makes three dialogs.
    harness::Answer(dlg::Answer::Yes);
    harness::Answer(dlg::Answer::Ok);
    harness::Click(ctl::kSaveParameters);
  }

  const std::string problem = "The parameters file could not be saved:\r" + old.string() +
                              "\rFile too large\r\rA file of that name was left as it was.";
  ASSERT_EQ(harness::Seen().size(), 3u);
  EXPECT_EQ(harness::Seen()[2].caption, "Problem!");
  EXPECT_EQ(harness::Seen()[2].text, problem);
  EXPECT_EQ(ReadFile(old), "old");
  // A temporary file left behind would show by its extension. last_number.txt may be here because
  // a generation writes it into this folder.
  for (const auto& entry : fs::directory_iterator(folder_))
    EXPECT_EQ(entry.path().extension(), entry.path().filename() == "last_number.txt" ? ".txt" : ".qzl")
        << entry.path();

  // A folder that does not exist.
  const fs::path nowhere = folder_ / "missing" / "p.qzl";
  harness::ResetDialogs();
  harness::AnswerText(nowhere.string());
  // No file of that name exists, so there is no replace question and the Ok goes straight to the
  // problem message.
  harness::Answer(dlg::Answer::Ok);
  harness::Click(ctl::kSaveParameters);
  ASSERT_EQ(harness::Seen().size(), 2u);
  EXPECT_EQ(harness::Seen()[1].text, "The parameters file could not be saved:\r" + nowhere.string() +
                                         "\rNo such file or directory\r\rA file of that name was left as it was.");
  // SAVE does not create the missing folder to make the write succeed.
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
