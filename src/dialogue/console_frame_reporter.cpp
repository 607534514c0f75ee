/*
 * Writes each plot frame message as one console record, picking the layout by whether a number
 * follows the text and in what form.
 */
#include "dialogue/console_frame_reporter.h"

#include "textio/textio.h"

namespace rl::dialogue {
namespace {
constexpr textio::Layout kText = "A";
constexpr textio::Layout kTextI5 = "A,I5";
// The number's field starts straight after the text, and four columns hold -999 to 9999.
constexpr textio::Layout kTextI4 = "A,I4";
constexpr textio::Layout kTextE14_6 = "A,E14.6";
}  // namespace

void ConsoleFrameReporter::text(std::string_view text) {
  io_.writeFormatted(textio::kConsole, kText, {text});
}

void ConsoleFrameReporter::textI5(std::string_view text, std::int16_t value) {
  io_.writeFormatted(textio::kConsole, kTextI5, {text, value});
}

void ConsoleFrameReporter::textI4(std::string_view text, std::int16_t value) {
  io_.writeFormatted(textio::kConsole, kTextI4, {text, value});
}

void ConsoleFrameReporter::textE14_6(std::string_view text, float value) {
  io_.writeFormatted(textio::kConsole, kTextE14_6, {text, value});
}

}  // namespace rl::dialogue
