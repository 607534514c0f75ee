#include "dialogue/questions.h"

namespace rl::dialogue {

using textio::ErrorCode;

bool causedByAnswer(const textio::FailedStatement& failure) {
  switch (failure.code) {
    // What was typed, or what the named problem file holds.
    case ErrorCode::BadCharacter:
    case ErrorCode::IntegerOutOfRange:
    case ErrorCode::RealOutOfRange:
    case ErrorCode::WrongForm:
    case ErrorCode::LineTooLong:
    case ErrorCode::RecordRefused:
    // A name that reaches no usable file.
    case ErrorCode::FileNotFound:
    case ErrorCode::FileExists:
    case ErrorCode::FileRefused:
    case ErrorCode::RewindDevice:
    case ErrorCode::DeviceNotReadable:
    case ErrorCode::DiskReadFailed:
      return true;
    case ErrorCode::FileInUse:
      // A name that reaches a file this run or another program has open;
      // once opened, a file that another program holds is not the answer's.
      return failure.kind == textio::Statement::Open;
    case ErrorCode::EndOfFile:
      // A problem file that ends early; the console's end is the user's.
      return failure.kind == textio::Statement::Read && failure.unit != textio::kConsole;
    default:
      return false;
  }
}

void Questions::ask(const Step& introduce, const Step& answer) {
  run(false, introduce, answer, std::nullopt);
}

void Questions::readAgain(const Step& introduce, const Step& answer) {
  run(true, introduce, answer, std::nullopt);
}

void Questions::askForFile(textio::Unit unit, const Step& introduce, const Step& job) {
  run(false, introduce, job, unit);
}

void Questions::run(bool introduced, const Step& introduce, const Step& answer,
                    std::optional<textio::Unit> fileUnit) {
  if (!askAgain_) {
    if (!introduced) introduce();
    answer();
    return;
  }
  for (;;) {
    // A failed answer leaves nothing behind: not half a list of values,
    // not a flag that says a file is open.
    const RunState before = st_;
    const bool done = io_.attempt(
        [&] {
          if (!introduced) introduce();
          answer();
        },
        causedByAnswer);
    if (done) return;
    st_ = before;
    if (fileUnit) io_.closeUnit(*fileUnit, "KEEP");
    introduced = false;
  }
}

}  // namespace rl::dialogue
