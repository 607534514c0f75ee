/*
 * Turns an error code into the line of text that reports it: a fixed phrase is chosen by code,
 * copied into a string, and extended with the caller's detail if there is one. No state is kept
 * between calls.
 */
#include "textio/errors.h"

namespace rl::textio {

namespace {

// The views refer to string literals, which last for the whole run, so no copy is needed here.
// Leaving out a `default` lets the compiler warn when a new enumerator has no phrase.
std::string_view baseMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::BadCharacter:
      return "character not allowed in a number";
    case ErrorCode::IntegerOutOfRange:
      return "integer out of range";
    case ErrorCode::RealOutOfRange:
      return "real out of range";
    case ErrorCode::WrongForm:
      return "value of the wrong form for its item";
    case ErrorCode::EndOfFile:
      return "end of file";
    case ErrorCode::FileNotFound:
      return "file not found";
    case ErrorCode::FileExists:
      return "file already exists";
    case ErrorCode::FileRefused:
      return "file cannot be opened";
    case ErrorCode::RewindDevice:
      return "a device cannot be rewound";
    case ErrorCode::LineTooLong:
      return "input line too long";
    case ErrorCode::TooManyUnits:
      return "too many units connected";
    case ErrorCode::ItemMismatch:
      return "item does not match its field";
    case ErrorCode::LiteralOnRead:
      return "text field in a read";
    case ErrorCode::KeepScratch:
      return "a scratch file cannot be kept";
    case ErrorCode::ScratchWithName:
      return "a scratch file cannot have a name";
    case ErrorCode::BadStatus:
      return "unknown status";
    case ErrorCode::DeviceRefuses:
      return "device refuses output";
    case ErrorCode::PrinterRefuses:
      return "printer refuses output";
    case ErrorCode::RecordRefused:
      return "record cannot be used";
    case ErrorCode::DiskWriteFailed:
      return "file cannot be written";
    case ErrorCode::DiskReadFailed:
      return "file cannot be read";
    case ErrorCode::DeviceNotReadable:
      return "device cannot be read";
    case ErrorCode::NoFieldForItem:
      return "no field in the layout for the item";
    case ErrorCode::FileInUse:
      return "file already in use";
  }
  // Reached by a value that matches no enumerator, such as the 0 of `ErrorCode{}`, since the codes
  // start at 1.
  return "input/output failure";
}

}  // namespace

std::string errorMessage(ErrorCode code, std::string_view detail) {
  std::string m(baseMessage(code));
  // An empty detail leaves no dangling separator; FileNotFound with "a.dat" gives "file not found:
  // a.dat".
  if (!detail.empty()) {
    m += code == ErrorCode::FileInUse ? " " : ": ";
    m += detail;
  }
  return m;
}

}  // namespace rl::textio
