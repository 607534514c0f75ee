// A file the CSV export writes (--csv, --trace-csv), claimed at start-up
// the way the listing and the save file are claimed when they are opened:
//
// - it is opened (created when missing) before the first question but left
//   as it is until its first bytes are written, so a file the run goes on
//   to refuse (the problem file being loaded, say) keeps its content;
// - a regular file takes an exclusive advisory lock for the whole run, so a
//   file another running program holds is refused and one this file holds
//   cannot be taken by another program;
// - its identity (device and inode) is handed to the text I/O layer, which
//   refuses it as the run's listing, save or problem file, and to the other
//   CSV file;
// - a file created here and never written is removed again.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "os/fd_output.h"
#include "seams/streams.h"
#include "textio/disk_file.h"

namespace rl::app {

// A file one of the run's export options already holds.
struct ClaimedFile {
  textio::FileIdentity identity;
  const char* option;  // "--csv"
};

class CsvFile : public seams::OutputStream {
 public:
  // Opens `path` for `option` ("--csv"); null and `error` set when the file
  // cannot be had, or when it is one of the `taken` files (another export
  // option's), with nothing changed on disk.
  static std::unique_ptr<CsvFile> open(const std::string& path, const char* option,
                                       std::span<const ClaimedFile> taken, std::string& error);
  CsvFile(const CsvFile&) = delete;
  CsvFile& operator=(const CsvFile&) = delete;
  ~CsvFile() override;  // closes, ignoring failures

  // The first bytes written empty a regular file first.
  void write(std::string_view bytes) override;
  void flush() override;
  // Writes out and closes; "" or why the file is not complete.
  std::string close();

  const char* option() const { return option_; }
  // A regular file or a FIFO; nullopt for a device.
  const std::optional<textio::FileIdentity>& identity() const { return identity_; }

 private:
  CsvFile(int fd, std::string path, const char* option, bool created, bool regular);
  void release();

  int fd_;
  std::string path_;
  const char* option_;
  bool created_;
  bool regular_;
  bool started_ = false;
  std::optional<textio::FileIdentity> identity_;
  std::optional<host::FdOutput> out_;
};

}  // namespace rl::app
