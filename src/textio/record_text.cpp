/*
 * Makes the records of formatted writes. A walk over the layout feeds a builder, which appends to
 * the caller's scratch string and hands each finished record to a sink. The record keeper is
 * itself such a sink: it stores all text in one string and an index entry per record. For compiled
 * layouts it skips the walk, copies the ready-made lines and overwrites the real fields in place.
 */
#include "textio/record_text.h"

#include <algorithm>

#include "textio/edit.h"
#include "textio/walk.h"

namespace rl::textio {
namespace {

// One record under construction: its characters, and the nX blanks that
// wait for a character to follow them.
struct Builder {
  std::string& rec;
  RecordSink& sink;
  int pendingBlanks = 0;

  // Called before characters are added, so blanks that nothing follows stay a mere count for the
  // sink to keep or drop.
  void flushBlanks() {
    if (pendingBlanks > 0) rec.append(static_cast<std::size_t>(pendingBlanks), ' ');
    pendingBlanks = 0;
  }
  void end(bool keepOpen) {
    sink.record(rec, pendingBlanks, keepOpen);
    // The sink may have changed the string, so it is emptied only after the call.
    rec.clear();
    pendingBlanks = 0;
  }
  void literal(std::string_view t) {
    flushBlanks();
    // Runs between quotes go in whole; "" stands for one quote.
    while (!t.empty()) {
      const std::size_t q = t.find('"');
      if (q == std::string_view::npos) {
        rec.append(t);
        break;
      }
      // Copies up to and including the first quote, then skips its twin: ab""c adds ab" and leaves
      // c. The min covers a quote that ends the text.
      rec.append(t.substr(0, q + 1));
      t.remove_prefix(std::min(q + 2, t.size()));
    }
  }
  void item(const Field& f, const OutItem& item, std::size_t e) {
    if (!fieldTakes(f.kind, item.kind)) throw IoError{ErrorCode::ItemMismatch, ""};
    flushBlanks();
    const std::size_t at = rec.size();
    switch (f.kind) {
      case FieldKind::Integer:
        rec.resize(at + f.a);
        formatInteger(rec.data() + at, f.a, item.kind == ItemKind::Integer ? item.i : item.ints[e]);
        break;
      case FieldKind::Real:
        rec.resize(at + f.a);
        formatReal(rec.data() + at, f.a, f.b, item.kind == ItemKind::Real ? item.f : item.reals[e]);
        break;
      default:
        text(f.a, item.text);
    }
  }
  // Width 0 takes the text whole. Width 5 puts three blanks before AB; width 3 cuts ABCDE to ABC.
  void text(std::size_t width, std::string_view t) {
    if (width == 0) {
      rec.append(t);
    } else if (width >= t.size()) {
      rec.append(width - t.size(), ' ');
      rec.append(t);
    } else {
      rec.append(t.substr(0, width));
    }
  }
};

}  // namespace

bool fieldTakes(FieldKind field, ItemKind item) {
  switch (field) {
    case FieldKind::Integer:
      return item == ItemKind::Integer || item == ItemKind::IntegerArray;
    case FieldKind::Real:
      return item == ItemKind::Real || item == ItemKind::RealArray;
    case FieldKind::Character:
      return item == ItemKind::Character;
    default:
      return false;
  }
}

void formatRecords(const Layout& layout, std::span<const OutItem> items, std::string& scratch,
                   RecordSink& sink) {
  scratch.clear();
  Builder b{scratch, sink};
  LayoutWalk walk(layout);
  std::size_t item = 0;
  std::size_t element = 0;
  while (item < items.size() && items[item].count() == 0) ++item;
  bool dataSinceRevert = false;
  bool keepOpen = false;
  while (true) {
    const Field* f = walk.next();
    if (!f) {
      if (item >= items.size()) break;
      // A pass over the layout that took no item would repeat forever, so it fails here.
      if (!dataSinceRevert) throw IoError{ErrorCode::NoFieldForItem, ""};
      b.end(false);
      walk.revert();
      dataSinceRevert = false;
      continue;
    }
    switch (f->kind) {
      case FieldKind::Literal:
        b.literal(layout.literalText(*f));
        break;
      case FieldKind::Skip:
        b.pendingBlanks += f->a;
        break;
      case FieldKind::Slash:
        b.end(false);
        // A record end after the no-line-end mark cancels it, since the mark no longer stands in
        // the last record.
        keepOpen = false;
        break;
      case FieldKind::NoLineEnd:
        // While items remain the layout will be used again, so the mark counts only once they have
        // run out.
        if (item >= items.size()) keepOpen = true;
        break;
      case FieldKind::BlankNull:
        break;
      default:
        // The first data field without an item ends the statement; literals and skips before it
        // have already taken effect.
        if (item >= items.size()) return b.end(keepOpen);
        b.item(*f, items[item], element);
        dataSinceRevert = true;
        // Elements of an array use up fields one by one. Empty arrays are passed over, so that
        // reaching items.size() means no data is left.
        if (++element >= items[item].count()) {
          element = 0;
          ++item;
          while (item < items.size() && items[item].count() == 0) ++item;
        }
    }
  }
  b.end(keepOpen);
}

void RecordText::clear() {
  text_.clear();
  records_.clear();
  fault_.reset();
}

void RecordText::add(const Layout& layout, std::span<const OutItem> items) {
  if (fault_) return;
  try {
    // The keeper is the sink, so records finished before a throw are already stored when the fault
    // is noted.
    formatRecords(layout, items, scratch_, *this);
  } catch (const IoError& e) {
    fault_ = e;
  }
}

void RecordText::add(const CompiledLayout& form, std::span<const float> values) {
  if (fault_) return;
  // Any other number of values needs reverting or an early end, which only the walk handles.
  if (values.size() != static_cast<std::size_t>(form.reals())) {
    const OutItem all[] = {values};
    return add(form.layout(), all);
  }
  const std::size_t base = text_.size();
  text_.append(form.fileLines());
  // Taken after the append, which may have moved the storage. The form's offsets count from its
  // own start, so base is added: with base 100, offset 20 lies at 120.
  char* const text = text_.data() + base;
  const std::span<const CompiledLayout::RealField> fields = form.fields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    formatRealQuick(text + fields[i].at, fields[i].w, fields[i].d, values[i]);
  const std::span<const CompiledLayout::Record> records = form.records();
  const std::size_t first = records_.size();
  records_.resize(first + records.size());
  Entry* entry = records_.data() + first;
  for (const CompiledLayout::Record& r : records)
    *entry++ = {base + r.begin, r.length, r.trailingBlanks, r.keepOpen};
}

RecordText::Record RecordText::operator[](std::size_t i) const {
  const Entry& e = records_[i];
  // The text is a view into text_, so it holds only until the next add or clear.
  return {std::string_view(text_).substr(e.begin, e.length), e.trailingBlanks, e.keepOpen};
}

void RecordText::record(std::string& text, int trailingBlanks, bool keepOpen) {
  // The entry must come first, as text_.size() is still the record's start. AB with three trailing
  // blanks at 10 gives begin 10 and length 2, and text_ grows by 7 to 17.
  records_.push_back({text_.size(), text.size(), trailingBlanks, keepOpen});
  text_.append(text);
  text_.append(static_cast<std::size_t>(std::max(trailingBlanks, 0)), ' ');
  text_.append("\r\n");
}

}  // namespace rl::textio
