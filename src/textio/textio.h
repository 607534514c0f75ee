// The text I/O statements over numbered units.
//
//   TextIO io(devices);
//   io.writeFormatted(kConsole, kPrompt, {text});          // items in braces
//   io.readFormatted(kConsole, kChoice, {choice});          // InItem refers to a variable
//   io.readListDirected(kConsole, {count});
//   auto rd = io.beginRead(3, kRecord);                     // a continued read:
//   rd.take({order}); rd.take({std::span(c.data(), order + 1)}); rd.end();
//   io.openUnit(2, name, "UNKNOWN"); io.rewindUnit(2); io.closeUnit(2, "KEEP");
//   io.stopRun();
//
// A statement either completes or ends the run: any failure writes the
// error report to `err`, closes every unit and throws RunEnd with status 1
// (its what() holds the report); stopRun throws RunEnd with status 0. Inside attempt() the caller may excuse a failure
// instead: its report then goes to the console and the run goes on. Integers are std::int16_t and
// reals float; an `int` or `double` item does not compile. The console (kConsole, and units 0, 5
// and 6 while nothing is connected to them) reads `in` and writes `out`;
// `out` is flushed before every console read and at the end of the run.
// When `in` and `out` are not both terminals, a read leaves the line state
// of `out` alone: a prompt's line stays open, and the next line written
// continues it. An error report shows the control characters of the names
// and system messages in it as escapes (see visible_text.h) on `err`, and
// on the console when `out` is a terminal; a console that is a file gets
// them as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "seams/deferred_signals.h"
#include "seams/streams.h"
#include "textio/disk_file.h"
#include "textio/errors.h"
#include "textio/items.h"
#include "textio/layout.h"
#include "textio/line_source.h"
#include "textio/record_text.h"
#include "textio/run_end.h"
#include "textio/units.h"
#include "textio/walk.h"

namespace rl::textio {

// The console mark `*`.
inline constexpr Unit kConsole = std::numeric_limits<Unit>::min();

struct Devices {
  seams::OutputStream& out;
  seams::OutputStream& err;
  seams::ConsoleInput& in;
  seams::OutputStream& printer;
  seams::OutputStream& aux;
  std::vector<std::string> nameWords;  // command-line words left for blank file names
  // Disk files whose opens, reads and writes can wait (a FIFO, a pipe) end
  // those waits with seams::Interrupted at a deferred signal it holds.
  const seams::DeferredSignals* interrupts = nullptr;
};

enum class Statement { Read, Write, Open, Close, Rewind };

// A statement that failed, as far as a caller needs to judge the failure.
struct FailedStatement {
  Statement kind;
  Unit unit;  // kConsole for the console, also when named by 0, 5 or 6
  ErrorCode code;
};

// Whether a failure met inside attempt() is excused.
using Excuse = std::function<bool(const FailedStatement&)>;

class TextIO;

// The lines a read statement takes from one connection. A console line may
// have 132 characters; a disk-file line at most `fileLineLimit`: a longer
// one fails the statement as too long, read no further than that.
class UnitLines : public LineSource {
 public:
  UnitLines(TextIO& io, Connection& c, std::size_t fileLineLimit)
      : io_(&io), c_(&c), fileLineLimit_(fileLineLimit) {}
  std::string_view nextLine() override;
  // The line last returned by nextLine().
  std::string_view current() const { return line_; }

 private:
  TextIO* io_;
  Connection* c_;
  std::size_t fileLineLimit_;
  std::string line_;
};

// One formatted read statement, handed its items in parts. The statement
// ends with end(), which drops the rest of the line. It refers to its unit:
// no other statement on that unit may come between beginRead and end().
class FormattedRead {
 public:
  void take(std::initializer_list<InItem> items) { take(std::span(items.begin(), items.size())); }
  void take(std::span<const InItem> items);
  void end();

 private:
  friend class TextIO;
  FormattedRead(TextIO& io, Connection& c, const Layout& layout);
  void start();
  void transfer(const Field& f, const InItem& item, std::size_t element);
  void act(const Field& f);
  std::string_view fieldText(std::size_t w, bool commaEnds);

  TextIO* io_;
  Connection* c_;
  LayoutWalk walk_;
  UnitLines lines_;
  std::string_view rec() const { return lines_.current(); }
  std::size_t col_ = 0;
  bool dataSinceRevert_ = false;
};

class TextIO {
 public:
  explicit TextIO(const Devices& devices);
  TextIO(const TextIO&) = delete;
  TextIO& operator=(const TextIO&) = delete;

  void writeFormatted(Unit unit, const Layout& layout, std::initializer_list<OutItem> items = {}) {
    writeFormatted(unit, layout, std::span(items.begin(), items.size()));
  }
  void writeFormatted(Unit unit, const Layout& layout, std::span<const OutItem> items);
  // The kept records of earlier-formatted statements, as one write
  // statement: the same bytes those statements would have written, and a
  // fault the records carry ends the run as that statement would have.
  void writeRecords(Unit unit, const RecordText& records);
  // True when `unit` is connected to a regular file, whose writeKeptLines
  // writes lines from where they are (see DiskFile::writeKeptLines).
  bool keepsLines(Unit unit);
  // As writeRecords of records whose file form is `endedLines`, for a unit
  // that keepsLines: the lines must stay unchanged until they are written
  // or releaseKeptLines lets them go. A console-type unit, which never
  // keepsLines, gets each line as a record.
  // `placedAt`: see DiskFile::writeKeptLines.
  void writeKeptLines(Unit unit, std::string_view endedLines, long long placedAt = -1);
  // Lines that other threads may write ahead into the file of `unit`
  // (DiskFile::placeLines); null when it takes none.
  std::shared_ptr<PlacedLines> placeLines(Unit unit);
  // The kept lines of `unit` that lie in `memory` (every kept line when
  // `memory` is empty) are copied, so that the memory may change.
  void releaseKeptLines(Unit unit, std::string_view memory = {});
  // The file of `unit` writes its buffer on a thread of its own from here
  // on (DiskFile::startWritingBehind); false when it does not.
  bool startWritingBehind(Unit unit);
  bool writesBehind(Unit unit);
  // Ends that, as a write statement: a write that failed ends the run here
  // as it would have where a serial writer failed.
  void stopWritingBehind(Unit unit);

  void readFormatted(Unit unit, const Layout& layout, std::initializer_list<InItem> items) {
    readFormatted(unit, layout, std::span(items.begin(), items.size()));
  }
  void readFormatted(Unit unit, const Layout& layout, std::span<const InItem> items);
  FormattedRead beginRead(Unit unit, const Layout& layout);

  void readListDirected(Unit unit, std::initializer_list<InItem> items) {
    readListDirected(unit, std::span(items.begin(), items.size()));
  }
  void readListDirected(Unit unit, std::span<const InItem> items);

  // status: "OLD", "NEW", "SCRATCH" or "UNKNOWN" (also when empty).
  void openUnit(Unit unit, std::string_view name, std::string_view status = "");
  // status: "KEEP" (also when empty) or "DELETE".
  void closeUnit(Unit unit, std::string_view status = "KEEP");
  void rewindUnit(Unit unit);
  [[noreturn]] void stopRun();
  // Ends the run with the error stop for a record of `unit` that was read
  // well but whose content the caller cannot use (an order that does not
  // fit, say); reported as a READ of that unit with `detail` as the message.
  [[noreturn]] void refuseRecord(Unit unit, const std::string& detail);
  // Runs `statements` (statements of this layer). When one of them fails
  // and `excused` accepts the failure, the run goes on: the two lines of
  // the error report are written to the console instead of standard error,
  // no unit is closed or changed by the report, and attempt returns false.
  // Every other failure is the error stop, as outside. True when
  // `statements` completed.
  bool attempt(const std::function<void()>& statements, const Excuse& excused);
  // Closes every unit as the end of a run does, each file with everything
  // written to it, and flushes the console and devices; writes no message
  // and never throws (a unit that cannot be closed is dropped). For a run
  // cut short from outside, by a signal. No statement may follow.
  void closeAllQuietly() noexcept;
  // A file the run writes besides its units (a CSV file, named by
  // `holder`): opening it on a unit fails as in use by that holder.
  void reserveFile(const FileIdentity& file, std::string holder);

 private:
  friend class FormattedRead;
  friend class UnitLines;

  struct Excused {};  // unwinds an excused failure to attempt()

  template <class F>
  void guarded(Statement s, Unit unit, F&& body);
  [[noreturn]] void errorStop(Statement s, ErrorCode code, const std::string& detail);
  std::string reportLines(Statement s, ErrorCode code, const std::string& detail,
                          bool visible) const;
  bool reportOnConsole(const std::string& lines);

  Connection& connectionFor(Unit unit, bool forRead);
  // The connection of `unit` when it is connected to a disk file; null when
  // it is not connected, or connected to the console or a device.
  Connection* diskFileConnection(Unit unit);
  Connection& openImpl(Unit unit, std::string_view name, std::string_view status);
  void refuseIfInUse(const std::string& name) const;
  std::string askName(Unit unit);
  seams::OutputStream& streamFor(Device d);
  void closeConnection(Connection& c, bool remove, bool endOfRun);
  void closeAll(bool quietly);

  void emitRecord(Connection& c, std::string& rec, int trailingBlanks, bool keepOpen);
  void beginConsoleRead(Connection& c);
  void endConsoleRead(Connection& c);

  Devices dev_;
  // Input and output share the console's line state only when both are the
  // terminal.
  bool oneConsoleConnection_;
  Connection console_;
  UnitTable table_;
  std::vector<std::pair<FileIdentity, std::string>> reserved_;
  std::size_t nextWord_ = 0;
  std::string statementName_;  // the unit named in an error report
  std::optional<Device> statementDevice_;
  Unit statementUnit_ = kConsole;
  const Excuse* excuse_ = nullptr;  // set while attempt() runs
  bool stopping_ = false;
  std::string rec_;      // the record being written
  std::string lineOut_;  // console-type output of one record
};

}  // namespace rl::textio
