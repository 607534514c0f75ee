// The one place where the dialogue asks a question: in a strict run a
// failed read is the error stop; when a person types, a mistake is reported
// on the console and the question is asked again with the state as before.
#include "dialogue/questions.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fakes.h"
#include "support/run_program.h"

namespace rl::dialogue {
namespace {

using rl::testing::ScriptedInput;
using rl::testing::StringOutput;
using textio::ErrorCode;
using textio::FailedStatement;
using textio::kConsole;
using textio::Statement;

constexpr textio::Layout kMessage = R"(2X,"GAIN VARIABLES")";

struct Rig {
  explicit Rig(std::string_view script, bool askAgain)
      : in(ScriptedInput::fromText(script)),
        io({out, err, in, printer, aux, {}}),
        questions(io, st, askAgain) {}

  // Asks for the three gains; returns the exit status, or -1 when the
  // question was answered.
  int askGains() {
    try {
      questions.ask([&] { io.writeFormatted(kConsole, kMessage); },
                    [&] {
                      io.readListDirected(kConsole, {st.sweep.initialGain, st.sweep.increment,
                                                     st.sweep.multiplier});
                    });
    } catch (const textio::RunEnd& end) {
      return end.exitStatus;
    }
    return -1;
  }

  StringOutput out, err, printer, aux;
  ScriptedInput in;
  textio::TextIO io;
  RunState st;
  Questions questions;
};

const std::string kBadCharacter =
    "run-time error 1: READ(CON)\r\n- character not allowed in a number\r\n";

TEST(CausedByAnswer, TellsTheAnswersFaultsFromTheRunsOwn) {
  struct Case {
    Statement kind;
    textio::Unit unit;
    ErrorCode code;
    bool caused;
  } cases[] = {
      {Statement::Read, kConsole, ErrorCode::BadCharacter, true},
      {Statement::Read, kConsole, ErrorCode::IntegerOutOfRange, true},
      {Statement::Read, kConsole, ErrorCode::RealOutOfRange, true},
      {Statement::Read, kConsole, ErrorCode::WrongForm, true},
      {Statement::Read, kConsole, ErrorCode::LineTooLong, true},
      {Statement::Read, kConsole, ErrorCode::EndOfFile, false},  // Ctrl-D
      {Statement::Open, 3, ErrorCode::EndOfFile, false},         // at the layer's own name question
      {Statement::Read, 3, ErrorCode::EndOfFile, true},          // a problem file that ends early
      {Statement::Read, 3, ErrorCode::RecordRefused, true},
      {Statement::Read, 3, ErrorCode::DiskReadFailed, true},
      {Statement::Open, 3, ErrorCode::FileNotFound, true},
      {Statement::Open, 4, ErrorCode::FileRefused, true},
      {Statement::Rewind, 2, ErrorCode::RewindDevice, true},
      {Statement::Open, 3, ErrorCode::FileInUse, true},          // the listing file's name
      {Statement::Write, 2, ErrorCode::FileInUse, false},        // held by another program
      {Statement::Write, 4, ErrorCode::DiskWriteFailed, false},  // a full disk
      {Statement::Close, 4, ErrorCode::DiskWriteFailed, false},
      {Statement::Write, 1, ErrorCode::PrinterRefuses, false},
      {Statement::Write, kConsole, ErrorCode::DeviceRefuses, false},
      {Statement::Write, kConsole, ErrorCode::ItemMismatch, false},  // the program's own fault
      {Statement::Open, 9, ErrorCode::TooManyUnits, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(causedByAnswer({c.kind, c.unit, c.code}), c.caused)
        << static_cast<int>(c.code) << " on unit " << c.unit;
}

TEST(Questions, StrictRunEndsAtTheFirstMistake) {
  Rig rig("1 2 x\n1 2 3\n", false);
  EXPECT_EQ(rig.askGains(), 1);
  EXPECT_EQ(rig.out.text, " GAIN VARIABLES\r\n");
  EXPECT_EQ(rig.err.text, "\r\n" + kBadCharacter);
}

// Given a mistake after two good values, the report shows and the whole
// answer is asked again; a null value then keeps what the field held before
// the question, not what the failed line put there.
TEST(Questions, MistakeIsReportedAndTheWholeAnswerAskedAgain) {
  Rig rig("1 2 x\n,,3\n", true);
  rig.st.sweep.initialGain = 7;
  rig.st.sweep.increment = 8;
  EXPECT_EQ(rig.askGains(), -1);
  EXPECT_EQ(rig.out.text, " GAIN VARIABLES\r\n" + kBadCharacter + " GAIN VARIABLES\r\n");
  EXPECT_EQ(rig.err.text, "");
  EXPECT_EQ(rig.st.sweep.initialGain, 7.0f);
  EXPECT_EQ(rig.st.sweep.increment, 8.0f);
  EXPECT_EQ(rig.st.sweep.multiplier, 3.0f);
}

TEST(Questions, EndOfInputStillEndsTheRun) {
  for (std::string_view script : {"", "1 2 x\n", "1 2\n"}) {
    Rig rig(script, true);
    EXPECT_EQ(rig.askGains(), 1) << script;
    EXPECT_EQ(rig.err.text.rfind("\r\nrun-time error 5: READ(CON)\r\n- end of file", 0), 0u)
        << script;
  }
}

TEST(Questions, ReadAgainWritesThePromptOnlyAfterAFailure) {
  Rig rig("\n40000\n5\n", true);
  std::int16_t v = 0;
  int introduced = 0;
  auto introduce = [&] { ++introduced; };
  auto read = [&] { rig.io.readListDirected(kConsole, {v}); };
  rig.questions.readAgain(introduce, read);  // the empty line is passed over
  EXPECT_EQ(introduced, 1);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(rig.out.text, "run-time error 2: READ(CON)\r\n- integer out of range\r\n");
}

// A file question closes the unit its failed job left connected, so the
// unit is as the dialogue had it before: here, not connected at all, and a
// later write opens it on the spot by asking for a name.
TEST(Questions, FileQuestionClosesTheUnitBeforeAskingAgain) {
  rl::testing::TempDir dir;
  const std::string spot = dir.file("spot.lis");
  Rig rig(spot + "\n", true);
  int jobs = 0;
  rig.questions.askForFile(
      2, [] {},
      [&] {
        if (++jobs > 1) return;
        rig.io.openUnit(2, "prn.txt", "UNKNOWN");
        rig.io.rewindUnit(2);
      });
  EXPECT_EQ(jobs, 2);
  EXPECT_EQ(rig.out.text, "run-time error 9: REWIND(prn.txt)\r\n- a device cannot be rewound\r\n");
  rig.io.writeFormatted(2, kMessage);
  EXPECT_EQ(rig.printer.text, "");
  EXPECT_NE(rig.out.text.find("UNIT 2? "), std::string::npos);
}

}  // namespace
}  // namespace rl::dialogue
