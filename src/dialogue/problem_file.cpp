// The problem file: G numerator, G denominator, H numerator and H
// denominator as four records of an order and its coefficients, loaded on
// unit 3 and saved on unit 4.
//
// A record's order is read first and announces, within the same read, how
// many coefficient fields follow. An order outside 0 to 100, or orders whose
// open-loop sums exceed 100, fail as a read of the file naming the record,
// which ends the run (or, at a terminal, asks for the name again); the
// problem is left as it was.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/dialogue.h"
#include "dialogue/entry_limits.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

using textio::kConsole;
using textio::Layout;
using textio::TextIO;
using textio::Unit;

constexpr Layout kPrompt = R"L(A,\)L";
constexpr Layout kName = "A";
constexpr Layout kRecord = "I4,101(E12.4)";
constexpr Unit kLoadUnit = 3;
constexpr Unit kSaveUnit = 4;

constexpr std::string_view kLoadPrompt = "     Input File Name?? (d:name.ext) ";
constexpr std::string_view kSavePrompt = "    Name of Savefile?? (d:name.ext) ";

std::string_view fileName(const RunState& st) {
  return std::string_view(st.problemFileName.data(), st.problemFileName.size());
}

void writePrompt(TextIO& io, std::string_view prompt) {
  io.writeFormatted(kConsole, kPrompt, {prompt});
}

void readFileName(TextIO& io, RunState& st) {
  io.readFormatted(kConsole, kName, {std::span<char>(st.problemFileName)});
}

// Ends the run through the error stop, naming the file open on `unit` and
// the fault. The text I/O layer offers no statement for a record the
// program itself refuses, so the close it is about to make carries the
// fault in place of its status: that fails as a statement on the file and
// closes every unit on the way out.
[[noreturn]] void refuseFile(TextIO& io, Unit unit, const std::string& fault) {
  io.refuseRecord(unit, fault);
}

// Record `record` (1 to 4) into p; refuses an order that does not fit.
void readRecord(TextIO& io, int record, Polynomial& p) {
  std::int16_t order = 0;
  textio::FormattedRead rd = io.beginRead(kLoadUnit, kRecord);
  rd.take({order});
  if (!orderFits(order)) {
    rd.end();
    refuseFile(io, kLoadUnit,
               "problem file record " + std::to_string(record) + " has order " +
                   std::to_string(order) + ", not 0 to 100");
  }
  rd.take({std::span(p.c.data(), static_cast<std::size_t>(order) + 1)});
  rd.end();
  p.order = order;
}

// Two records whose orders make an open-loop product above order 100.
void refuseOpenLoop(TextIO& io, const char* what, int first, int second, int order) {
  refuseFile(io, kLoadUnit,
             "problem file records " + std::to_string(first) + " and " + std::to_string(second) +
                 ": GH " + what + " of order " + std::to_string(order) + ", above 100");
}

// How a load or a save reaches its file.
struct FileJob {
  std::string_view prompt;
  Unit unit;
  std::string_view status;
};

// The name asked after the job's prompt, the file connected on its unit
// and rewound, `use` of it, and the unit closed again: one question, asked
// again when the name reaches no file the job can use.
void withProblemFile(Questions& q, TextIO& io, RunState& st, const FileJob& job,
                     const std::function<void()>& use) {
  q.askForFile(
      job.unit, [&] { writePrompt(io, job.prompt); },
      [&] {
        readFileName(io, st);
        io.openUnit(job.unit, fileName(st), job.status);
        io.rewindUnit(job.unit);
        use();
        io.closeUnit(job.unit, "KEEP");
      });
}

void writeRecord(TextIO& io, const Polynomial& p) {
  const std::size_t fields = orderFits(p.order) ? static_cast<std::size_t>(p.order) + 1 : 0;
  io.writeFormatted(kSaveUnit, kRecord, {p.order, std::span(p.c.data(), fields)});
}

}  // namespace

void Dialogue::loadProblem() {
  TextIO& io = svc_.io;
  // Read into copies, so that a refused file leaves the problem untouched.
  std::array<Polynomial, 4> p;
  withProblemFile(questions_, io, st_, {kLoadPrompt, kLoadUnit, "OLD"}, [&] {
    p = {st_.problem.gNum, st_.problem.gDen, st_.problem.hNum, st_.problem.hDen};
    for (int r = 0; r < 4; ++r) readRecord(io, r + 1, p[r]);
    if (p[0].order + p[2].order > kMaxOrder)
      refuseOpenLoop(io, "numerator", 1, 3, p[0].order + p[2].order);
    if (p[1].order + p[3].order > kMaxOrder)
      refuseOpenLoop(io, "denominator", 2, 4, p[1].order + p[3].order);
  });
  st_.problem.gNum = p[0];
  st_.problem.gDen = p[1];
  st_.problem.hNum = p[2];
  st_.problem.hDen = p[3];
  for (TypedRoots& t : st_.problem.typedRoots) t.typed = false;
}

void Dialogue::saveProblem() {
  TextIO& io = svc_.io;
  withProblemFile(questions_, io, st_, {kSavePrompt, kSaveUnit, "UNKNOWN"}, [&] {
    for (const Polynomial* p :
         {&st_.problem.gNum, &st_.problem.gDen, &st_.problem.hNum, &st_.problem.hDen})
      writeRecord(io, *p);
  });
}

}  // namespace rl::dialogue
