// The records of formatted write statements, made apart from the unit they
// go to: the walk of a layout over its items that every formatted write
// uses, and a keeper of the records of several statements, so that a block
// of lines can be formatted on one thread and written on another, later,
// with the same bytes as if each statement had been written at once.
//
// A record is its text and the blanks of nX fields that no character
// followed: a file keeps them, a console-type unit drops them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textio/compiled_layout.h"
#include "textio/errors.h"
#include "textio/items.h"
#include "textio/layout.h"

namespace rl::textio {

// A field that can transfer the item: integers to Iw, reals to Ew.d, text
// to A.
bool fieldTakes(FieldKind field, ItemKind item);

// Told each record a statement makes, in order.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // `text` may be changed (it is cleared afterwards). keepOpen: the
  // statement's last record, ended by the no-line-end mark.
  virtual void record(std::string& text, int trailingBlanks, bool keepOpen) = 0;
};

// A sink made of a callable taking the same arguments as record().
template <class F>
class RecordCallback final : public RecordSink {
 public:
  explicit RecordCallback(F f) : f_(std::move(f)) {}
  void record(std::string& text, int trailingBlanks, bool keepOpen) override {
    f_(text, trailingBlanks, keepOpen);
  }

 private:
  F f_;
};

// Walks `layout` over `items` (reverting as often as items remain), handing
// each record to `sink`; `scratch` holds the record being built. Throws
// IoError ItemMismatch or NoFieldForItem, after the records made so far.
void formatRecords(const Layout& layout, std::span<const OutItem> items, std::string& scratch,
                   RecordSink& sink);

// The records of write statements kept in order. A statement that fails
// keeps the records it made before the fault, and the fault; later
// statements add nothing. Clearing keeps the storage, so a reused block
// allocates only while it grows.
class RecordText : private RecordSink {
 public:
  struct Record {
    std::string_view text;
    int trailingBlanks = 0;
    bool keepOpen = false;
  };

  void clear();
  void add(const Layout& layout, std::initializer_list<OutItem> items = {}) {
    add(layout, std::span(items.begin(), items.size()));
  }
  void add(const Layout& layout, std::span<const OutItem> items);
  // The same records as add(form.layout(), values), made from the compiled
  // form when there are as many values as it was compiled for.
  void add(const CompiledLayout& form, std::initializer_list<float> values = {}) {
    add(form, std::span(values.begin(), values.size()));
  }
  void add(const CompiledLayout& form, std::span<const float> values);

  std::size_t size() const { return records_.size(); }
  Record operator[](std::size_t i) const;
  // Every record as a file holds it: its text, its trailing blanks and
  // CR LF, one after another.
  std::string_view asFileLines() const { return text_; }
  // The fault of the statement that failed; empty when none did.
  const std::optional<IoError>& fault() const { return fault_; }

 private:
  struct Entry {
    std::size_t begin;   // the record's first character in text_
    std::size_t length;  // its characters, without the trailing blanks
    int trailingBlanks;
    bool keepOpen;
  };
  void record(std::string& text, int trailingBlanks, bool keepOpen) override;

  std::string text_;  // the records in their file form (asFileLines)
  std::vector<Entry> records_;
  std::optional<IoError> fault_;
  std::string scratch_;
};

}  // namespace rl::textio
