/*
 * Carries out the open, close, rewind, read and write statements of numbered units. A statement
 * runs inside a guard that turns a failure into the error stop, which reports, closes the units
 * and ends the run by an exception, unless an enclosing attempt excuses it. Disk units pass their
 * lines to a file object; console-type units share the devices' streams, and two flags on the
 * connection carry the state of the unfinished output line from one statement to the next. The
 * statement's name, device and unit are kept in members that must be set before a step that can
 * fail, because the report is built from them.
 */
#include "textio/textio.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "textio/edit.h"
#include "textio/list_directed.h"
#include "textio/record_width.h"
#include "textio/visible_text.h"

namespace rl::textio {

namespace {

constexpr std::size_t kConsoleLineLimit = kLongestTypedLine;
// The longest disk-file line a read takes in when its layout does not fix
// one (list-directed reads, A without a width); no layout reads less than a
// console line.
constexpr std::size_t kFreeFormFileLine = 8192;

// A layout 80 wide gets 132, one 400 wide gets 400, and one without a fixed width gets 8192.
std::size_t fileLineLimit(const Layout& layout) {
  return std::max(widestRecord(layout).value_or(kFreeFormFileLine), kConsoleLineLimit);
}

std::string_view kindText(Statement s) {
  switch (s) {
    case Statement::Read:
      return "READ(";
    case Statement::Write:
      return "WRITE(";
    case Statement::Open:
      return "OPEN(";
    case Statement::Close:
      return "CLOSE(";
    case Statement::Rewind:
      return "REWIND(";
  }
  return "(";
}

// Trailing NULs go as well as blanks, so a status from a fixed-size buffer still matches. Only
// ASCII letters are raised.
std::string upperTrimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

OpenStatus parseOpenStatus(std::string_view s) {
  std::string u = upperTrimmed(s);
  if (u.empty() || u == "UNKNOWN") return OpenStatus::Unknown;
  if (u == "OLD") return OpenStatus::Old;
  if (u == "NEW") return OpenStatus::New;
  if (u == "SCRATCH") return OpenStatus::Scratch;
  // The error carries the status as it was given, not the trimmed capitals.
  throw IoError{ErrorCode::BadStatus, std::string(s)};
}

// These numbers mean the console only while the table has no connection of their own, so callers
// look there first.
bool isConsoleNumber(Unit u) {
  return u == kConsole || u == 0 || u == 5 || u == 6;
}

// The line advance a console-type line's first character asks for.
std::string_view advanceFor(char control, bool lineOpen) {
  // No line end is written after a line, so the next line's control character must supply it. For
  // '0' on an open line, the first CR LF ends that line and the second leaves an empty one; '+'
  // returns to the start of the same line to print over it.
  switch (control) {
    case '0':
      return lineOpen ? "\r\n\r\n" : "\r\n";
    case '1':
      return "\r\n\f\b \r";
    case '+':
      return "\r";
    default:
      return lineOpen ? "\r\n" : "";
  }
}

}  // namespace

// ---- construction and guards ---------------------------------------------

TextIO::TextIO(const Devices& devices)
    : dev_(devices), oneConsoleConnection_(devices.in.isTerminal() && devices.out.isTerminal()) {
  // The console connection lives outside the table, so it needs no opening and has to be closed
  // separately.
  console_.unit = kConsole;
  console_.name = "CON";
  console_.consoleType = true;
  console_.device = Device::Out;
  console_.out = &dev_.out;
  console_.readsConsole = true;
  rec_.reserve(256);
  lineOut_.reserve(256);
}

// The error stop always throws, so control comes back from here only when the body has run to its
// end. Other exceptions, such as the end of the run, pass through untouched.
template <class F>
void TextIO::guarded(Statement s, Unit unit, F&& body) {
  // Unit 6 without a connection of its own is recorded as the console, so an excuse sees one
  // number for it.
  statementUnit_ = isConsoleNumber(unit) && !table_.find(unit) ? kConsole : unit;
  try {
    body();
  } catch (const IoError& e) {
    errorStop(s, e.code, e.detail);
  } catch (const seams::StreamFailure& e) {
    ErrorCode code =
        statementDevice_ == Device::Printer ? ErrorCode::PrinterRefuses : ErrorCode::DeviceRefuses;
    errorStop(s, code, e.what());
  }
}

// The name and the detail come from outside (a typed name, a system
// message); `visible` shows their control characters as escapes.
std::string TextIO::reportLines(Statement s, ErrorCode code, const std::string& detail,
                                bool visible) const {
  std::string lines = "run-time error ";
  lines += std::to_string(static_cast<int>(code));
  lines += ": ";
  lines += kindText(s);
  lines += visible ? visibleText(statementName_) : statementName_;
  lines += ")\r\n- ";
  lines += errorMessage(code, visible ? visibleText(detail) : detail);
  lines += "\r\n";
  return lines;
}

// False when the console cannot take the report either; the error stop
// then reports the failure as usual.
bool TextIO::reportOnConsole(const std::string& lines) {
  try {
    // Ends an unfinished line first, so the report starts in the first column.
    if (console_.lineOpen) dev_.out.write("\r\n");
    console_.lineOpen = false;
    console_.keepLine = false;
    dev_.out.write(lines);
    dev_.out.flush();
    return true;
  } catch (const seams::StreamFailure&) {
    return false;
  }
}

void TextIO::errorStop(Statement s, ErrorCode code, const std::string& detail) {
  // The excuse is asked before anything is closed, so after an excused failure the units are still
  // connected. If the console refuses the report, the failure goes on to the full stop.
  if (!stopping_ && excuse_ != nullptr && (*excuse_)(FailedStatement{s, statementUnit_, code}) &&
      reportOnConsole(reportLines(s, code, detail, dev_.out.isTerminal())))
    throw Excused{};
  std::string why;
  if (!stopping_) {
    // Set before the report and the closing, so a later failing statement ends the run without a
    // second report or another round of closing.
    stopping_ = true;
    const std::string lines = reportLines(s, code, detail, true);
    why = lines.substr(0, lines.size() - 2);  // without its line end
    // A dead error stream must not keep the files from being closed.
    try {
      dev_.err.write("\r\n" + lines);
      dev_.err.flush();
    } catch (...) {
    }
    closeAll(true);
  }
  throw RunEnd(1, why);
}

// Lets a caller that rejects what it has read fail as the READ itself would. The lookup is that of
// connectionFor, except that an unconnected unit is named by its number instead of being opened.
void TextIO::refuseRecord(Unit unit, const std::string& detail) {
  Connection* c = unit == kConsole ? &console_ : table_.find(unit);
  if (!c && isConsoleNumber(unit)) c = &console_;
  statementName_ = c ? c->name : std::to_string(unit);
  statementUnit_ = c == &console_ ? kConsole : unit;
  errorStop(Statement::Read, ErrorCode::RecordRefused, detail);
}

// ---- connections -----------------------------------------------------------

seams::OutputStream& TextIO::streamFor(Device d) {
  switch (d) {
    case Device::Out:
      return dev_.out;
    case Device::Err:
      return dev_.err;
    case Device::Printer:
      return dev_.printer;
    case Device::Aux:
      return dev_.aux;
  }
  return dev_.out;
}

// Finds the unit in the table, then as a console number, and otherwise opens it on the spot. The
// empty name makes openImpl take the next name word or ask. A read demands an existing file by
// OLD; a write does not.
Connection& TextIO::connectionFor(Unit unit, bool forRead) {
  Connection* c = unit == kConsole ? nullptr : table_.find(unit);
  if (!c && isConsoleNumber(unit)) c = &console_;
  if (!c) c = &openImpl(unit, "", forRead ? "OLD" : "UNKNOWN");
  statementName_ = c->name;
  statementDevice_ = c->device;
  return *c;
}

std::string TextIO::askName(Unit unit) {
  if (console_.lineOpen) dev_.out.write("\r\n");
  console_.lineOpen = false;
  console_.keepLine = false;
  // Blank answers repeat the question; the end of the input fails the statement, so the loop
  // cannot spin on an exhausted source.
  while (true) {
    std::string q = "File name missing or blank - please enter file name\r\nUNIT ";
    q += std::to_string(unit);
    q += "? ";
    dev_.out.write(q);
    dev_.out.flush();
    // One more than the limit: a source may leave the CR of a CR LF.
    auto line = dev_.in.readLineUpTo(kConsoleLineLimit + 1);
    if (!line) throw IoError{ErrorCode::EndOfFile, ""};
    std::string_view answer = *line;
    if (!answer.empty() && answer.back() == '\r') answer.remove_suffix(1);
    // The whole line is the name: a cut one would name another file.
    if (answer.size() > kConsoleLineLimit) throw IoError{ErrorCode::LineTooLong, ""};
    answer = trimName(answer);
    if (!answer.empty()) return std::string(answer);
  }
}

// Settles the name, gives up the unit's old connection, then makes the new one. The connection
// enters the table only after its file has opened, so a failed open leaves no half-made entry.
Connection& TextIO::openImpl(Unit unit, std::string_view givenName, std::string_view status) {
  statementName_ = std::string(trimName(givenName));
  statementDevice_.reset();
  OpenStatus st = parseOpenStatus(status);
  std::string name(trimName(givenName));
  if (st == OpenStatus::Scratch && !name.empty()) throw IoError{ErrorCode::ScratchWithName, name};
  if (st != OpenStatus::Scratch && name.empty()) {
    // nextWord_ only moves forward, so each word serves one open. A blank word is used up too and
    // leads to the question.
    if (nextWord_ < dev_.nameWords.size())
      name = std::string(trimName(dev_.nameWords[nextWord_++]));
    while (name.empty()) name = askName(unit);
    statementName_ = name;
  }
  if (Connection* old = table_.find(unit)) {
    // Opening a unit again under its present name changes nothing: the connection is returned as
    // it stands and the file is not opened anew.
    if (st != OpenStatus::Scratch && old->name == name) return *old;
    // If closing the old file fails, the report has to name that file, not the new one; the new
    // name is put back afterwards. A scratch file on the unit fails here, as it may not be closed
    // without deletion.
    statementName_ = old->name;
    statementDevice_ = old->device;
    closeConnection(*old, false, false);
    table_.remove(unit);
    statementName_ = name;
    statementDevice_.reset();
  }
  // Checked after the old connection is gone, so a unit can be reopened even when the table was
  // full.
  if (table_.all().size() >= UnitTable::kMaxUnits) throw IoError{ErrorCode::TooManyUnits, ""};
  Connection c;
  c.unit = unit;
  c.name = name;
  // A scratch file has no name, so it cannot stand for a device.
  if (auto d = st == OpenStatus::Scratch ? std::nullopt : deviceFor(name)) {
    c.consoleType = true;
    c.device = *d;
    c.out = &streamFor(*d);
    // Only a name that leads to the console output may also be read; beginConsoleRead refuses the
    // other devices.
    c.readsConsole = *d == Device::Out;
    statementDevice_ = d;
  } else {
    c.consoleType = false;
    if (st != OpenStatus::Scratch) refuseIfInUse(name);
    c.file = std::make_unique<DiskFile>();
    c.file->watchInterrupts(dev_.interrupts);
    c.file->open(name, st);
    if (st == OpenStatus::Scratch) c.name = "SCRATCH";
  }
  statementName_ = c.name;
  return table_.add(std::move(c));
}

// One file on two units would have two buffers and two positions writing
// over each other (a listing over the problem being loaded, say), whatever
// names reach it.
void TextIO::refuseIfInUse(const std::string& name) const {
  auto id = identityOf(name);
  // Without an identity there is nothing to compare, and the open goes ahead.
  if (!id) return;
  for (const auto& [file, holder] : reserved_)
    if (file == *id) throw IoError{ErrorCode::FileInUse, "by " + holder};
  for (const auto& other : table_.all())
    if (other->file && other->file->identity() == id)
      throw IoError{ErrorCode::FileInUse, "by unit " + std::to_string(other->unit)};
}

void TextIO::closeConnection(Connection& c, bool remove, bool endOfRun) {
  // A device is only brought to a line end and flushed; its stream belongs to dev_ and stays
  // usable for other units.
  if (c.consoleType) {
    if (c.lineOpen) c.out->write("\r\n");
    c.lineOpen = false;
    c.keepLine = false;
    c.out->flush();
    return;
  }
  // Thrown before the file is touched, so the unit stays connected. Only a deletion or the end of
  // the run closes a scratch file.
  if (c.file->isScratch() && !remove && !endOfRun) throw IoError{ErrorCode::KeepScratch, ""};
  c.file->close(remove);
}

void TextIO::closeAll(bool quietly) {
  auto& all = table_.all();
  // Each pass removes the front entry whether or not its close succeeded, so the loop ends.
  while (!all.empty()) {
    Connection& c = *all.front();
    statementName_ = c.name;
    statementDevice_ = c.device;
    if (quietly) {
      try {
        closeConnection(c, false, true);
      } catch (...) {
      }
    } else {
      Unit u = c.unit;
      try {
        closeConnection(c, false, true);
      } catch (...) {
        // The failed unit is removed before the exception leaves, so the quiet closing in the
        // error stop goes on with the remaining units and does not try this one again. The number
        // was copied because the removal ends the life of c.
        table_.remove(u);
        throw;
      }
    }
    table_.remove(c.unit);
  }
  statementName_ = console_.name;
  statementDevice_ = console_.device;
  // A run cut short leaves a prompt's line as it stands, so the console
  // shows what the dialogue had shown up to there and nothing more.
  if (quietly && console_.keepLine) console_.lineOpen = false;
  if (quietly) {
    try {
      closeConnection(console_, false, true);
    } catch (...) {
    }
  } else {
    closeConnection(console_, false, true);
  }
}

bool TextIO::attempt(const std::function<void()>& statements, const Excuse& excused) {
  // Puts the outer excuse back on every way out, exceptions included, so attempts can be nested.
  // While the inner one runs, only its own excuse is asked.
  struct Restore {
    const Excuse*& slot;
    const Excuse* outer;
    ~Restore() { slot = outer; }
  } restore{excuse_, std::exchange(excuse_, &excused)};
  try {
    statements();
  } catch (const Excused&) {
    return false;
  }
  return true;
}

void TextIO::reserveFile(const FileIdentity& file, std::string holder) {
  reserved_.emplace_back(file, std::move(holder));
}

void TextIO::closeAllQuietly() noexcept {
  try {
    // Marks the run as stopping, so a statement that fails later throws the end of the run without
    // a report.
    stopping_ = true;
    closeAll(true);
  } catch (...) {
  }
}

void TextIO::openUnit(Unit unit, std::string_view name, std::string_view status) {
  guarded(Statement::Open, unit, [&] {
    // The console is always connected, so opening it does nothing, whatever the name and status.
    if (unit == kConsole) return;
    openImpl(unit, name, status);
  });
}

void TextIO::closeUnit(Unit unit, std::string_view status) {
  guarded(Statement::Close, unit, [&] {
    Connection* c = unit == kConsole ? nullptr : table_.find(unit);
    // Closing an unconnected unit is no error, and its status is then not looked at.
    if (!c) return;
    statementName_ = c->name;
    statementDevice_ = c->device;
    std::string u = upperTrimmed(status);
    // The status is judged before the file is touched, so a bad one leaves the unit connected.
    bool remove = u == "DELETE";
    if (!remove && !u.empty() && u != "KEEP")
      throw IoError{ErrorCode::BadStatus, std::string(status)};
    closeConnection(*c, remove, false);
    table_.remove(unit);
  });
}

void TextIO::rewindUnit(Unit unit) {
  guarded(Statement::Rewind, unit, [&] {
    Connection* c = unit == kConsole ? &console_ : table_.find(unit);
    if (!c && isConsoleNumber(unit)) c = &console_;
    // Nothing is connected, so there is no position to reset and no file is opened for it.
    if (!c) return;
    statementName_ = c->name;
    statementDevice_ = c->device;
    if (c->consoleType) throw IoError{ErrorCode::RewindDevice, ""};
    c->file->rewind();
  });
}

void TextIO::stopRun() {
  guarded(Statement::Close, kConsole, [&] {
    statementName_ = console_.name;
    statementDevice_ = console_.device;
    if (console_.lineOpen) dev_.out.write("\r\n");
    console_.lineOpen = false;
    console_.keepLine = false;
    dev_.out.write("Stop - Program terminated.\r\n");
    // Not quiet, so a file that fails to close turns the normal stop into an error stop with
    // status 1. The line below the guard is reached only when every close succeeded.
    closeAll(false);
    dev_.out.flush();
  });
  throw RunEnd(0, "the program stopped");
}

// ---- writing ---------------------------------------------------------------

void TextIO::emitRecord(Connection& c, std::string& rec, int trailingBlanks, bool keepOpen) {
  // A disk line is written whole: its first character is data, not a control, and the trailing
  // blanks are kept.
  if (!c.consoleType) {
    if (trailingBlanks > 0) rec.append(static_cast<std::size_t>(trailingBlanks), ' ');
    c.file->writeLine(rec);
    return;
  }
  lineOut_.clear();
  // After a kept line the record continues the prompt, so its first character is printed as text.
  // Otherwise that character picks the advance and is left out: " HELLO" on an open line sends CR
  // LF and HELLO.
  if (c.keepLine) {
    lineOut_.append(rec);
  } else {
    char control = rec.empty() ? ' ' : rec[0];
    lineOut_.append(advanceFor(control, c.lineOpen));
    if (rec.size() > 1) lineOut_.append(rec, 1, std::string::npos);
  }
  // The line stays open until the next record, read or close ends it.
  c.lineOpen = true;
  c.keepLine = keepOpen;
  c.out->write(lineOut_);
}

void TextIO::writeFormatted(Unit unit, const Layout& layout, std::span<const OutItem> items) {
  guarded(Statement::Write, unit, [&] {
    Connection& c = connectionFor(unit, false);
    RecordCallback sink([&](std::string& rec, int trailingBlanks, bool keepOpen) {
      emitRecord(c, rec, trailingBlanks, keepOpen && c.consoleType);
    });
    // Records go out as they are made, so those before a fault are already written when it is
    // reported.
    formatRecords(layout, items, rec_, sink);
  });
}

void TextIO::writeRecords(Unit unit, const RecordText& records) {
  guarded(Statement::Write, unit, [&] {
    Connection& c = connectionFor(unit, false);
    if (!c.consoleType) {
      // The block already has the file form, so it goes out in one call; for a device each record
      // has to pass its control character through emitRecord.
      if (records.size() > 0) c.file->writeLines(records.asFileLines());
    } else {
      for (std::size_t i = 0; i < records.size(); ++i) {
        const RecordText::Record r = records[i];
        // Copied because emitRecord takes a string it may change, while the keeper gives only a
        // view.
        rec_.assign(r.text);
        emitRecord(c, rec_, r.trailingBlanks, r.keepOpen);
      }
    }
    // Thrown last, so the records made before the fault are written first, as in a direct write.
    if (records.fault()) throw *records.fault();
  });
}

// Gives null for the console, for devices and for unconnected units. Unlike connectionFor it never
// opens anything, so the queries built on it have no side effects.
Connection* TextIO::diskFileConnection(Unit unit) {
  Connection* c = unit == kConsole ? nullptr : table_.find(unit);
  return c != nullptr && !c->consoleType && c->file ? c : nullptr;
}

bool TextIO::keepsLines(Unit unit) {
  const Connection* c = diskFileConnection(unit);
  return c != nullptr && c->file->keepsLines();
}

void TextIO::writeKeptLines(Unit unit, std::string_view endedLines, long long placedAt) {
  guarded(Statement::Write, unit, [&] {
    Connection& c = connectionFor(unit, false);
    if (!c.consoleType) {
      if (c.file->keepsLines())
        c.file->writeKeptLines(endedLines, placedAt);
      else
        c.file->writeLines(endedLines);
      return;
    }
    // A device gets the block line by line, each with its first character as the control.
    // "A\r\nB\r\n" makes the records A and B; a last piece without CR LF is still sent.
    while (!endedLines.empty()) {
      const std::size_t end = endedLines.find("\r\n");
      rec_.assign(endedLines.substr(0, end));
      emitRecord(c, rec_, 0, false);
      endedLines.remove_prefix(end == std::string_view::npos ? endedLines.size() : end + 2);
    }
  });
}

std::shared_ptr<PlacedLines> TextIO::placeLines(Unit unit) {
  Connection* c = diskFileConnection(unit);
  return c != nullptr ? c->file->placeLines() : nullptr;
}

void TextIO::releaseKeptLines(Unit unit, std::string_view memory) {
  Connection* c = diskFileConnection(unit);
  if (c == nullptr) return;
  // An empty view selects the release that takes no range.
  if (memory.empty())
    c->file->releaseKept();
  else
    c->file->releaseKept(memory);
}

bool TextIO::startWritingBehind(Unit unit) {
  Connection* c = diskFileConnection(unit);
  return c != nullptr && c->file->startWritingBehind();
}

bool TextIO::writesBehind(Unit unit) {
  const Connection* c = diskFileConnection(unit);
  return c != nullptr && c->file->writesBehind();
}

void TextIO::stopWritingBehind(Unit unit) {
  // Guarded, with name and device set first, so a failure the file throws here is reported as a
  // WRITE on this unit.
  guarded(Statement::Write, unit, [&] {
    Connection* c = diskFileConnection(unit);
    if (c == nullptr) return;
    statementName_ = c->name;
    statementDevice_ = c->device;
    c->file->stopWritingBehind();
  });
}

// ---- reading ---------------------------------------------------------------

void TextIO::beginConsoleRead(Connection& c) {
  if (!c.readsConsole) throw IoError{ErrorCode::DeviceNotReadable, ""};
  // A prompt that asked to keep its line is left open for the answer to follow it; any other open
  // line is ended first.
  if (c.lineOpen && !c.keepLine) {
    c.out->write("\r\n");
    c.lineOpen = false;
  }
  // Done before waiting too, so that at a terminal a read that fails does not leave the prompt's
  // line marked open.
  endConsoleRead(c);
  // The prompt must be visible before the read blocks.
  c.out->flush();
  if (c.out != &dev_.out) dev_.out.flush();
}

// At a terminal the typed answer and its Enter end the prompt's line. When
// input or output is redirected, nothing the input does reaches the output,
// so a line the prompt left open stays open.
void TextIO::endConsoleRead(Connection& c) {
  // With redirected input the flags stay as they are, so the record after a kept prompt continues
  // the prompt's line.
  if (!oneConsoleConnection_) return;
  c.lineOpen = false;
  c.keepLine = false;
}

std::string_view UnitLines::nextLine() {
  if (c_->consoleType) {
    io_->dev_.out.flush();
    // One more than the limit: a source may leave the CR of a CR LF.
    auto line = io_->dev_.in.readLineUpTo(kConsoleLineLimit + 1);
    if (!line) throw IoError{ErrorCode::EndOfFile, ""};
    if (!line->empty() && line->back() == '\r') line->pop_back();
    // Tested after the CR is dropped: 132 characters and a CR pass, 133 without one fail.
    if (line->size() > kConsoleLineLimit) throw IoError{ErrorCode::LineTooLong, ""};
    // The line is kept in the member because the returned view points into it.
    line_ = std::move(*line);
    return line_;
  }
  if (!c_->file->readLine(line_, fileLineLimit_)) throw IoError{ErrorCode::EndOfFile, ""};
  return line_;
}

void TextIO::readListDirected(Unit unit, std::span<const InItem> items) {
  guarded(Statement::Read, unit, [&] {
    Connection& c = connectionFor(unit, true);
    if (c.consoleType) beginConsoleRead(c);
    UnitLines lines(*this, c, kFreeFormFileLine);
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    textio::readListDirected(lines, items);
    if (c.consoleType) endConsoleRead(c);
  });
}

FormattedRead::FormattedRead(TextIO& io, Connection& c, const Layout& layout)
    : io_(&io), c_(&c), walk_(layout), lines_(io, c, fileLineLimit(layout)) {}

// Kept apart from the constructor so that the first line is read under a guard. A line is used up
// even if no item is ever taken.
void FormattedRead::start() {
  if (c_->consoleType) io_->beginConsoleRead(*c_);
  lines_.nextLine();
  col_ = 0;
}

FormattedRead TextIO::beginRead(Unit unit, const Layout& layout) {
  Connection* c = nullptr;
  // The pointer is set whenever the guard returns, since a failure leaves by an exception; it can
  // be dereferenced below.
  guarded(Statement::Read, unit, [&] { c = &connectionFor(unit, true); });
  FormattedRead rd(*this, *c, layout);
  guarded(Statement::Read, unit, [&] { rd.start(); });
  return rd;
}

void TextIO::readFormatted(Unit unit, const Layout& layout, std::span<const InItem> items) {
  FormattedRead rd = beginRead(unit, layout);
  rd.take(items);
  rd.end();
}

std::string_view FormattedRead::fieldText(std::size_t w, bool commaEnds) {
  std::string_view rec = this->rec();
  // Columns past the end of the record give a short or empty text instead of an error, while col_
  // still moves by the full width.
  std::size_t from = std::min(col_, rec.size());
  std::size_t to = std::min(col_ + w, rec.size());
  std::string_view t = rec.substr(from, to - from);
  if (commaEnds) {
    auto comma = t.find(',');
    if (comma != std::string_view::npos) {
      // A comma cuts a numeric field short and the next field starts right after it. In "12,345" a
      // width of 5 gives 12 and column 3; the next such field gives 345.
      col_ = from + comma + 1;
      return t.substr(0, comma);
    }
  }
  col_ += w;
  return t;
}

void FormattedRead::act(const Field& f) {
  switch (f.kind) {
    case FieldKind::Literal:
      throw IoError{ErrorCode::LiteralOnRead, ""};
    case FieldKind::Skip:
      // May run past the end of the record; fieldText clamps the column when it cuts.
      col_ += f.a;
      break;
    case FieldKind::Slash:
      // The rest of the current line is dropped.
      lines_.nextLine();
      col_ = 0;
      break;
    default:
      break;
  }
}

void FormattedRead::transfer(const Field& f, const InItem& item, std::size_t e) {
  if (!fieldTakes(f.kind, item.kind)) throw IoError{ErrorCode::ItemMismatch, ""};
  if (f.kind == FieldKind::Integer) {
    IntResult r = parseInteger(fieldText(f.a, true));
    if (!r.ok) throw IoError{r.error, ""};
    (item.kind == ItemKind::Integer ? *item.i : item.ints[e]) = r.value;
  } else if (f.kind == FieldKind::Real) {
    RealResult r = parseReal(fieldText(f.a, true), f.b);
    if (!r.ok) throw IoError{r.error, ""};
    (item.kind == ItemKind::Real ? *item.f : item.reals[e]) = r.value;
  } else {
    std::size_t len = item.text.size();
    // Without a width the field is as wide as the item.
    std::size_t w = f.a ? f.a : len;
    std::string_view t = fieldText(w, false);
    // A field wider than the item fills it from its rightmost columns: width 5 into 3 characters
    // turns ABCDE into CDE. If the record ends before those columns the item becomes blank.
    if (w > len) t = t.size() > w - len ? t.substr(w - len) : std::string_view();
    std::size_t n = std::min(t.size(), len);
    std::copy_n(t.begin(), n, item.text.begin());
    std::fill(item.text.begin() + static_cast<std::ptrdiff_t>(n), item.text.end(), ' ');
  }
}

// The walk, the column and dataSinceRevert_ are members, so a further call continues in the layout
// and the line where the last one stopped.
void FormattedRead::take(std::span<const InItem> items) {
  io_->guarded(Statement::Read, c_->unit, [&] {
    // Set again on each call, because other statements may have run since the read began.
    io_->statementName_ = c_->name;
    io_->statementDevice_ = c_->device;
    for (const InItem& item : items) {
      for (std::size_t e = 0; e < item.count(); ++e) {
        while (true) {
          const Field* f = walk_.next();
          if (!f) {
            // A layout without a data field would otherwise take in line after line and never fill
            // the item.
            if (!dataSinceRevert_) throw IoError{ErrorCode::NoFieldForItem, ""};
            // Going back in the layout always starts a new line, whatever is left of the present
            // one.
            lines_.nextLine();
            col_ = 0;
            walk_.revert();
            dataSinceRevert_ = false;
            continue;
          }
          if (!isDataField(f->kind)) {
            act(*f);
            continue;
          }
          transfer(*f, item, e);
          dataSinceRevert_ = true;
          break;
        }
      }
    }
  });
}

void FormattedRead::end() {
  // Fields after the last item still act: a slash takes in another line, and a literal fails the
  // read.
  io_->guarded(Statement::Read, c_->unit, [&] {
    io_->statementName_ = c_->name;
    io_->statementDevice_ = c_->device;
    // The walk goes on to the next data field or the end of the layout.
    // Peeking consumes that data field, which is harmless: the statement ends.
    for (const Field* f = walk_.next(); f && !isDataField(f->kind); f = walk_.next()) act(*f);
    if (c_->consoleType) io_->endConsoleRead(*c_);
  });
}

}  // namespace rl::textio
