// The conditions that end a run through the error stop, one code each, and
// the exception that carries one from where it is met to the statement that
// reports it.
#pragma once

#include <string>
#include <string_view>

namespace rl::textio {

enum class ErrorCode : int {
  BadCharacter = 1,  // a character that does not belong in a numeric field or value
  IntegerOutOfRange = 2,
  RealOutOfRange = 3,
  WrongForm = 4,  // list-directed value of the wrong form for its item
  EndOfFile = 5,
  FileNotFound = 6,
  FileExists = 7,
  FileRefused = 8,  // the file system rejects or refuses the name
  RewindDevice = 9,
  LineTooLong = 10,
  TooManyUnits = 11,
  ItemMismatch = 12,  // an item of the wrong type for its field
  LiteralOnRead = 13,
  KeepScratch = 14,
  ScratchWithName = 15,
  BadStatus = 16,
  DeviceRefuses = 17,  // a device stream other than the printer failed
  DiskWriteFailed = 18,
  DiskReadFailed = 19,
  DeviceNotReadable = 20,
  NoFieldForItem = 21,  // items remain but the layout has no data field
  PrinterRefuses = 22,  // the printer stream failed
  RecordRefused = 23,   // a record read well but its content cannot be used
  FileInUse = 24,       // connected to another unit, or being written by another program
};

// The plain message for a condition; `detail` (a file name, the device's
// own complaint) is appended after ": " when not empty. For a file in use
// the detail says by whom and goes on the sentence: "file already in use
// by unit 2".
std::string errorMessage(ErrorCode code, std::string_view detail);

struct IoError {
  ErrorCode code;
  std::string detail;
};

}  // namespace rl::textio
