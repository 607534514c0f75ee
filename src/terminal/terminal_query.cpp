#include "terminal/terminal_query.h"

#include <chrono>
#include <vector>

#include "os/terminal_guard.h"

namespace rl::host {
namespace {

constexpr char kEsc = '\x1b';
// No answer is longer; a longer run without its end is not an answer.
constexpr std::size_t kLongestAnswer = 512;
constexpr int kLargestNumber = 1 << 20;

enum class Found { kNone, kPartial, kWhole };

struct Sequence {
  Found found = Found::kNone;
  std::size_t length = 0;
  char introducer = 0;    // '[', '_', 'P' or ']'
  std::string_view body;  // between the introducer and the end
  char final = 0;         // a control sequence's final byte
};

// A control sequence ESC [ params final.
Sequence controlSequence(std::string_view s) {
  Sequence q;
  q.introducer = '[';
  for (std::size_t i = 2; i < s.size() && i < kLongestAnswer; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x40 && c <= 0x7E) {
      q.found = Found::kWhole;
      q.length = i + 1;
      q.body = s.substr(2, i - 2);
      q.final = static_cast<char>(c);
      return q;
    }
    if (c < 0x20 || c > 0x3F) return q;
  }
  if (s.size() < kLongestAnswer) q.found = Found::kPartial;
  return q;
}

// A string ESC introducer body, ended by ESC \ (or BEL after ESC ]).
Sequence controlString(std::string_view s) {
  Sequence q;
  q.introducer = s[1];
  for (std::size_t i = 2; i < s.size() && i < kLongestAnswer; ++i) {
    if (s[i] == '\x07' && q.introducer == ']') {
      q.found = Found::kWhole;
      q.length = i + 1;
      q.body = s.substr(2, i - 2);
      return q;
    }
    if (s[i] == kEsc) {
      if (i + 1 == s.size()) break;
      if (s[i + 1] != '\\') return q;
      q.found = Found::kWhole;
      q.length = i + 2;
      q.body = s.substr(2, i - 2);
      return q;
    }
  }
  if (s.size() < kLongestAnswer) q.found = Found::kPartial;
  return q;
}

Sequence sequenceAt(std::string_view s) {
  if (s.size() < 2) {
    Sequence partial;
    partial.found = Found::kPartial;
    return partial;
  }
  switch (s[1]) {
    case '[':
      return controlSequence(s);
    case '_':
    case 'P':
    case ']':
      return controlString(s);
    default:
      return {};
  }
}

// The numbers of a parameter list "a;b;c"; a field that is not a number
// gives -1.
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  std::size_t begin = 0;
  for (;;) {
    std::size_t end = params.find(';', begin);
    if (end == std::string_view::npos) end = params.size();
    int value = end > begin ? 0 : -1;
    for (std::size_t i = begin; i < end && value >= 0; ++i) {
      if (params[i] < '0' || params[i] > '9')
        value = -1;
      else
        value = std::min(kLargestNumber, value * 10 + (params[i] - '0'));
    }
    out.push_back(value);
    if (end == params.size()) return out;
    begin = end + 1;
  }
}

bool listsAttribute(std::string_view params, int attribute) {
  for (int n : numbers(params))
    if (n == attribute) return true;
  return false;
}

// Applies a control sequence that answers the query; false when it is none
// (a key typed, such as an arrow key). Every form an answer to one of the
// questions can take is taken, whatever it says: the device attributes
// (primary, and secondary from a terminal that sends both), any graphics
// attribute report whatever its status (an error status included), and any
// window report. No key a terminal sends ends in 't', 'S' after '?', or 'c'.
bool takeControlSequence(const Sequence& q, AnswerScan& scan) {
  TerminalAnswers& a = scan.answers;
  // The private marker before the parameters ('?', '>', '<' or '='), if any.
  const char first = q.body.empty() ? '\0' : q.body[0];
  const char mark = first >= '<' && first <= '?' ? first : '\0';
  const bool privateMark = mark == '?';
  const std::string_view params = mark != '\0' ? q.body.substr(1) : q.body;
  if (privateMark && q.final == 'c') {
    a.answered = true;
    a.sixel = listsAttribute(params, 4);
    scan.complete = true;
    return true;
  }
  if (mark == '>' && q.final == 'c') return true;
  const std::vector<int> n = numbers(params);
  if (privateMark && q.final == 'S') {
    // Item 2 (the largest graphic), status 0 (success): the width and height.
    if (n.size() >= 4 && n[0] == 2 && n[1] == 0 && n[2] > 0 && n[3] > 0) {
      a.graphicWidth = n[2];
      a.graphicHeight = n[3];
    }
    return true;
  }
  if (mark != '\0' || q.final != 't' || n.empty() || n[0] < 0) return false;
  if (n.size() == 3 && n[1] > 0 && n[2] > 0) {
    if (n[0] == 6) {
      a.cellHeight = n[1];
      a.cellWidth = n[2];
    }
    if (n[0] == 4) {
      a.areaHeight = n[1];
      a.areaWidth = n[2];
    }
  }
  return true;
}

bool takeControlString(const Sequence& q, AnswerScan& scan) {
  TerminalAnswers& a = scan.answers;
  if (q.introducer == '_' && q.body.starts_with("G")) {
    a.kitty = a.kitty || q.body.ends_with(";OK");
    return true;
  }
  if (q.introducer == 'P' && q.body.starts_with(">|")) {
    a.name = std::string(q.body.substr(2));
    for (std::string_view shows : {"iTerm2", "WezTerm", "mintty"})
      if (a.name.find(shows) != std::string::npos) a.inlineImages = true;
    return true;
  }
  if (q.introducer == ']' && q.body.starts_with("1337;ReportCellSize")) {
    a.inlineImages = true;
    return true;
  }
  return false;
}

}  // namespace

AnswerScan scanAnswers(std::string_view bytes) {
  AnswerScan scan;
  std::size_t i = 0;
  while (i < bytes.size() && !scan.complete) {
    if (bytes[i] != kEsc) {
      scan.withoutAnswers += bytes[i++];
      continue;
    }
    const Sequence q = sequenceAt(bytes.substr(i));
    if (q.found == Found::kPartial) break;
    bool answer = q.found == Found::kWhole &&
                  (q.introducer == '[' ? takeControlSequence(q, scan) : takeControlString(q, scan));
    if (!answer) {
      scan.withoutAnswers += bytes[i++];
      continue;
    }
    i += q.length;
  }
  scan.length = i;
  return scan;
}

std::size_t takeAnswerAtFront(std::string_view bytes, TerminalAnswers& answers) {
  if (bytes.empty() || bytes[0] != kEsc) return 0;
  const Sequence q = sequenceAt(bytes);
  if (q.found != Found::kWhole) return 0;
  AnswerScan scan;
  scan.answers = answers;
  const bool answer =
      q.introducer == '[' ? takeControlSequence(q, scan) : takeControlString(q, scan);
  if (!answer) return 0;
  answers = scan.answers;
  return q.length;
}

bool answerBegun(std::string_view bytes) {
  return bytes.size() >= 2 && bytes[0] == kEsc && sequenceAt(bytes).found == Found::kPartial;
}

TerminalKind terminalKindFrom(const char* term, const char* tmux, const char* sty) {
  const std::string_view t = term ? term : "";
  if (t.empty() || t == "dumb") return TerminalKind::kDumb;
  if ((tmux && *tmux) || (sty && *sty) || t.starts_with("tmux") || t.starts_with("screen"))
    return TerminalKind::kMultiplexer;
  if (t == "linux" || t.starts_with("linux-")) return TerminalKind::kTextConsole;
  return TerminalKind::kDirect;
}

std::string_view terminalQueryFor(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::kDirect:
      return kTerminalQuery;
    case TerminalKind::kMultiplexer:
      return kMultiplexerQuery;
    case TerminalKind::kTextConsole:
      return kAttributesQuery;
    case TerminalKind::kDumb:
      break;
  }
  return {};
}

TerminalAnswers queryTerminal(StdinInput& input, seams::OutputStream& out, int firstMs,
                              int allMs, std::string_view query) {
  if (!input.isTerminal() || query.empty()) return {};
  RawModeScope raw(input.fd());
  const std::size_t typedBefore = input.buffered().size();
  try {
    out.write(query);
    out.flush();
  } catch (const seams::StreamFailure&) {
    return {};
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  AnswerScan scan = scanAnswers(input.buffered());
  while (!scan.complete) {
    // Until an answer begins (every one starts with ESC), only the first
    // limit counts; keys typed ahead do not make the wait longer.
    const bool arriving = input.buffered().find(kEsc, typedBefore) != std::string_view::npos;
    const auto deadline = start + std::chrono::milliseconds(arriving ? allMs : firstMs);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || input.awaitMore(static_cast<int>(left)) != StdinInput::Arrival::kReady) break;
    scan = scanAnswers(input.buffered());
  }
  input.replaceFront(scan.length, scan.withoutAnswers);
  return scan.answers;
}

}  // namespace rl::host
