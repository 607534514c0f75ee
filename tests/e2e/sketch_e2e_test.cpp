// --sketch adds to a run and changes nothing else. Four recorded sessions
// (typed and loaded problems, listings on the printer and on disk, display
// modes 1 to 3, a saved problem) are run again: without the option every
// output is byte for byte what the program wrote before the option existed;
// with it the saved problem is still the same, the console differs only by
// the gains of interest before each problem's first gain question, the
// listings only by the rules block and the damping columns, and the pictures
// only by pixels of one marker colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/recorded_session.h"

namespace rl::testing {
namespace {

namespace fs = std::filesystem;

void runSession(const std::string& name, bool sketch, SessionRun& s) {
  runSession(name, sketch ? std::vector<std::string>{"--sketch"} : std::vector<std::string>{}, s);
}

std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SketchSession : public ::testing::TestWithParam<std::string> {};

TEST_P(SketchSession, WithoutTheOptionEveryOutputIsAsBefore) {
  SessionRun s;
  runSession(GetParam(), false, s);
  const auto expected = expectedFiles(GetParam());
  EXPECT_EQ(s.run.exitStatus, 0);
  EXPECT_EQ(s.run.out, expected.at("stdout.txt"));
  EXPECT_EQ(s.run.err, "");
  EXPECT_EQ(producedFiles(s), outputNames(expected));
  for (const std::string& n : outputNames(expected))
    EXPECT_TRUE(readFile(s.dir.file(n)) == expected.at(n)) << n << " differs";
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Stripped {
  std::vector<std::string> lines;  // trailing blanks removed
  int blocks = 0;                  // sketching-rules blocks taken out
  int dampedLines = 0;             // closed-loop lines cut back
};

// A sketched listing with its rules blocks taken out and its closed-loop
// lines cut back to the polar form.
Stripped stripSketch(const std::string& text) {
  Stripped s;
  const std::vector<std::string> in = splitLines(text);
  bool inPoles = false;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::string line = rtrim(in[i]);
    if (line.find("ROOT LOCUS SKETCH RULES FOR K > 0") != std::string::npos) {
      ++s.blocks;
      s.lines.pop_back();  // the blank line before the heading
      while (i < in.size() && in[i].find("****************") == std::string::npos) ++i;
      ++i;  // the empty line after the asterisks
      continue;
    }
    const auto polar = line.find("POLAR FORM");
    if (polar != std::string::npos) {
      EXPECT_NE(line.find("DAMPING      NAT. FREQ."), std::string::npos) << line;
      s.lines.push_back(line.substr(0, polar + 10));
      inPoles = true;
      continue;
    }
    if (inPoles && line.size() > 40) {
      // Two fields of 11 and their 2X gaps follow the angle.
      s.lines.push_back(rtrim(line.substr(0, line.size() - 26)));
      ++s.dampedLines;
      continue;
    }
    inPoles = false;
    s.lines.push_back(line);
  }
  return s;
}

std::vector<std::string> trimmedLines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : splitLines(text)) out.push_back(rtrim(l));
  return out;
}

// Every pixel that the sketch changed is either the background or one
// colour that the plot already uses (the open-loop marker colour); and at
// least one changed.
void expectOnlyMarksAdded(const std::string& before, const std::string& after) {
  const DecodedPng a = decodePng(before);
  const DecodedPng b = decodePng(after);
  ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  auto colourAt = [](const DecodedPng& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    return (c[0] << 16) | (c[1] << 8) | c[2];
  };
  const int background = colourAt(a, 0, 0);
  std::set<int> added;
  std::set<int> used;
  int changed = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      used.insert(colourAt(a, x, y));
      if (colourAt(a, x, y) == colourAt(b, x, y)) continue;
      ++changed;
      if (colourAt(b, x, y) != background) added.insert(colourAt(b, x, y));
    }
  EXPECT_GT(changed, 0);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(used.contains(*added.begin()));
}

TEST_P(SketchSession, WithTheOptionOnlyTheRulesAreAdded) {
  SessionRun s;
  runSession(GetParam(), true, s);
  const auto expected = expectedFiles(GetParam());
  EXPECT_EQ(s.run.exitStatus, 0);
  // The console gains only the advice before each problem's first gain question.
  std::vector<std::string> advice;
  EXPECT_EQ(cutGainAdvice(s.run.out, advice), expected.at("stdout.txt"));
  EXPECT_EQ(advice.size(), countOf(expected.at("stdout.txt"), "Do you want to do another") + 0u);
  EXPECT_EQ(s.run.err, "");
  EXPECT_EQ(producedFiles(s), outputNames(expected));
  for (const std::string& n : outputNames(expected)) {
    const std::string got = readFile(s.dir.file(n));
    if (n.ends_with(".png")) {
      expectOnlyMarksAdded((kRecordedSessions / GetParam() / "expected" / n).string(),
                           s.dir.file(n));
    } else if (n == "list.txt" || n == "printer.txt") {
      const Stripped st = stripSketch(got);
      EXPECT_GT(st.dampedLines, 0) << n;
      EXPECT_EQ(st.lines, trimmedLines(expected.at(n))) << n;
      // The rules come once, with the open-loop report, wherever that went.
      const bool hasReport = expected.at(n).find("****************") != std::string::npos;
      EXPECT_EQ(st.blocks, hasReport ? 1 : 0) << n;
    } else {
      EXPECT_TRUE(got == expected.at(n)) << n << " differs";  // the saved problem
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, SketchSession, ::testing::ValuesIn(kSessionNames),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace rl::testing
