// Outside text (a file name, a word of the environment, a system message)
// made safe to show on a terminal: a control character in it would
// otherwise act there (ESC starts a sequence that can set the window's
// title or clear the screen), so each is shown as a visible escape.
//
//   visibleText("\x1b]2;x\a.dat") == "\\033]2;x\\007.dat"
//
// A C0 control, DEL, a C1 control (U+0080 to U+009F, also when written as
// UTF-8) and a byte that is not part of well-formed UTF-8 become a
// backslash and three octal digits each; everything else, well-formed
// UTF-8 included, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace rl::textio {

std::string visibleText(std::string_view text);

}  // namespace rl::textio
