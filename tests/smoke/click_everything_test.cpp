// A user clicking every enabled button, box and link of the window once, answering every dialog:
// the program never stops, never stays busy (controls disabled, a command still marked running),
// never leaves a waiting line behind and never ends without EXIT. One number in memory and one way
// of answering per test; ctest's timeout catches a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/command_guard.h"
#include "app/control_table.h"
#include "app/controls.h"
#include "app/event_loop.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "core/control_ids.h"
#include "engine/number_state.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "support/app_harness.h"
#include "support/test_folders.h"

namespace {

namespace fs = std::filesystem;

struct Variant {
  const char* name;
  std::string number;  // the number in memory before the first click
  bool accept;         // Yes / the first choice / the default text and a path, or No / Cancel / ""
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

// 20,000 digits from a fixed sequence, ending in 5 so that a verification stops at its small-factor test.
std::string LongNumber() {
  std::string digits;
  uint64_t state = 1959;
  for (int i = 0; i < 19'999; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    digits += static_cast<char>('0' + (state >> 33) % 10);
  }
  if (digits[0] == '0') digits[0] = '7';
  return digits + '5';
}

// More dialogs than this in one click is taken as a loop of questions.
constexpr int kDialogsPerClick = 12;

class ClickEverything : public ::testing::TestWithParam<Variant> {
 protected:
  static void SetUpTestSuite() {
    folder_ = testfs::EnterOwnFolder("qz_smoke_");
    harness::Start();
  }
  static void TearDownTestSuite() { testfs::LeaveOwnFolder(folder_); }

  void SetUp() override {
    desk::SetOpener([](const std::string&) { return true; });  // no browser, no file viewer
    dlg::SetResponder([this](const dlg::Request& r) { return Respond(r); });
    std::ofstream(folder_ / "digits.txt", std::ios::binary) << GetParam().number;
    PutNumberBack();
    for (const ui::ControlRow& c : ui::ControlTable())
      if (Clickable(c) && ctl::Enabled(c.id)) enabledAtStart_.push_back(c.id);
  }
  void TearDown() override {
    desk::SetOpener({});
    harness::ResetDialogs();
  }

  // Every click finds the test's number in memory, and on the clipboard as what a user last copied.
  void PutNumberBack() {
    const std::string& number = GetParam().number;
    engine::NumberInMemory = number;
    engine::DigitCount = static_cast<int64_t>(number.size());
    steps::ShowNumber(number);
    steps::ResetSegmentView();
    clip::SetText(number);
  }

  static bool Clickable(const ui::ControlRow& c) {
    return c.kind == ui::Kind::Button || c.kind == ui::Kind::CheckBox || c.kind == ui::Kind::WebLink;
  }

  dlg::Reply Respond(const dlg::Request& r) {
    dlg::Reply reply;
    if (++dialogs_ > kDialogsPerClick) {
      ADD_FAILURE() << "dialog after dialog in one click: \"" << r.caption << "\" " << r.text;
      reply.answer = r.buttons == dlg::Buttons::Ok ? dlg::Answer::Ok : dlg::Answer::No;
      reply.cancelled = true;
      return reply;
    }
    const bool accept = GetParam().accept;
    switch (r.kind) {
      case dlg::Kind::Message:
        // A prime search beyond 10,000 digits could run for minutes: declined whatever the variant.
        if (r.text.find("can take a long time") != std::string::npos) {
          reply.answer = dlg::Answer::No;
          return reply;
        }
        reply.answer = r.buttons == dlg::Buttons::Ok ? dlg::Answer::Ok
                       : accept                      ? dlg::Answer::Yes
                       : r.buttons == dlg::Buttons::YesNo ? dlg::Answer::No
                                                          : dlg::Answer::Cancel;
        return reply;
      case dlg::Kind::Input:
        if (accept) reply.text = r.start;
        break;
      case dlg::Kind::Folder:
        if (accept) reply.text = folder_.string() + "/";
        break;
      case dlg::Kind::SaveFile:
        if (accept) {
          const std::string ext = Extension(r.filter);
          reply.text = (folder_ / ("saved" + std::to_string(++saves_) + ext)).string();
          savedAs_[ext] = reply.text;
        }
        break;
      case dlg::Kind::OpenFile:
        if (accept) {
          const std::string ext = Extension(r.filter);
          const auto saved = savedAs_.find(ext);
          reply.text = saved != savedAs_.end() ? saved->second
                       : ext == ".txt"         ? (folder_ / "digits.txt").string()
                                               : (folder_ / ("missing" + ext)).string();
        }
        break;
    }
    reply.cancelled = reply.text.empty();
    return reply;
  }

  // ".qzl" from "Parameters (*.qzl)|*.qzl".
  static std::string Extension(const std::string& filter) {
    const size_t at = filter.find("|*.");
    if (at == std::string::npos) return "";
    return filter.substr(at + 2, filter.find('|', at + 1) - at - 2);
  }

  void ClickAndCheck(int id) {
    SCOPED_TRACE("control " + std::to_string(id));
    dialogs_ = 0;
    PutNumberBack();
    harness::Click(id);
    EXPECT_FALSE(cmd::Running());
    EXPECT_FALSE(loop::QuitRequested);
    for (const int other : enabledAtStart_)
      if (other != ctl::kCopyLine && other != ctl::kStop)
        EXPECT_TRUE(ctl::Enabled(other)) << "control " << other << " left disabled";
    for (const std::string& line : harness::Lines())
      EXPECT_NE(line.rfind("PLEASE WAIT", 0), 0u) << "a waiting line left behind: " << line;
  }

  static inline fs::path folder_;
  std::vector<int> enabledAtStart_;
  std::map<std::string, std::string> savedAs_;
  int dialogs_ = 0;
  int saves_ = 0;
};

TEST_P(ClickEverything, NothingStopsHangsOrStaysBusy) {
  // The buttons and the link (EXIT would end the program); then START twice (the first run after
  // start-up lists its number on line 0, which cannot be rebuilt), a click on the second number's
  // line and Retrieve; then the boxes, which change what the buttons do; at last Apply on a chosen limit.
  for (const ui::ControlRow& c : ui::ControlTable())
    if (c.id != ctl::kExit && c.id != ctl::kStartGeneration && c.kind != ui::Kind::CheckBox && Clickable(c) &&
        ctl::Enabled(c.id))
      ClickAndCheck(c.id);
  ClickAndCheck(ctl::kStartGeneration);
  ClickAndCheck(ctl::kStartGeneration);
  int64_t line = results::Count() - 1;
  while (line > 0 && results::Text(line).rfind("Number >>> ", 0) != 0) --line;
  ASSERT_GT(line, 0);
  ASSERT_GT(results::Data(line), 0) << results::Text(line);
  harness::ClickLine(line);
  ASSERT_TRUE(ctl::Enabled(ctl::kRetrieve));
  ClickAndCheck(ctl::kRetrieve);
  for (const ui::ControlRow& c : ui::ControlTable())
    if (c.kind == ui::Kind::CheckBox && ctl::Enabled(c.id)) ClickAndCheck(c.id);
  harness::Choose(ctl::kLimits, 2);
  ClickAndCheck(ctl::kApplyLimit);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ClickEverything,
                         ::testing::Values(Variant{"NoNumberAccept", "", true}, Variant{"NoNumberDecline", "", false},
                                           Variant{"SmallNumberAccept", "123456789", true},
                                           Variant{"SmallNumberDecline", "123456789", false},
                                           Variant{"DashAccept", "-", true}, Variant{"DashDecline", "-", false},
                                           Variant{"LongNumberAccept", LongNumber(), true},
                                           Variant{"LongNumberDecline", LongNumber(), false}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

}  // namespace
