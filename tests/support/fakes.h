// Fakes for the program's seams, shared by every test folder.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "seams/keyboard.h"
#include "seams/streams.h"

namespace rl::testing {

// Whether a test's console input and output stand for the terminal (one
// console connection) or for redirected streams, as in every test that
// scripts its input.
enum class Console { Redirected, Terminal };

// Collects every byte written; can be told to fail after a number of bytes.
class StringOutput : public seams::OutputStream {
 public:
  void write(std::string_view bytes) override {
    if (failAfter_ && text.size() + bytes.size() > *failAfter_)
      throw seams::StreamFailure("device refuses output");
    text.append(bytes);
  }
  void failAfter(std::size_t n) { failAfter_ = n; }
  bool isTerminal() const override { return terminal; }
  std::string text;
  bool terminal = false;

 private:
  std::optional<std::size_t> failAfter_;
};

// Serves the lines of a script; end of input after the last one.
class ScriptedInput : public seams::ConsoleInput {
 public:
  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {}
  // Splits text at LF; a final line without LF still counts.
  static ScriptedInput fromText(std::string_view text) {
    ScriptedInput in;
    while (!text.empty()) {
      auto nl = text.find('\n');
      in.lines_.emplace_back(text.substr(0, nl));
      if (nl == std::string_view::npos) break;
      text.remove_prefix(nl + 1);
    }
    return in;
  }
  std::optional<std::string> readLine() override {
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    ++linesRead;
    return line;
  }
  void add(std::string line) { lines_.push_back(std::move(line)); }
  bool isTerminal() const override { return terminal; }
  int linesRead = 0;
  bool terminal = false;

 private:
  std::deque<std::string> lines_;
};

// Serves queued keys; Enter (kind 1, code 13) once the queue is empty.
class FakeKeyboard : public seams::Keyboard {
 public:
  void push(std::int16_t kind, std::int16_t code) { keys_.emplace_back(kind, code); }
  seams::Key readKey() override {
    ++waits;
    if (keys_.empty()) return seams::kEnterKey;
    const seams::Key key{keys_.front().first, keys_.front().second};
    keys_.pop_front();
    return key;
  }
  int waits = 0;

 private:
  std::deque<std::pair<std::int16_t, std::int16_t>> keys_;
};

class FakeSpeaker : public seams::Speaker {
 public:
  void beep() override { ++beeps; }
  int beeps = 0;
};

}  // namespace rl::testing
