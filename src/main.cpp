// rootlocus: interactive root-locus analyser. main only reads the command
// line and hands over to the program wiring in app/.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "textio/visible_text.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = rl::app::parseOptions(args);
  if (!parsed.error.empty()) {
    // The error quotes the command line: its control characters as escapes.
    std::fprintf(stderr, "rootlocus: %s\n%s", rl::textio::visibleText(parsed.error).c_str(),
                 rl::app::usageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(rl::app::usageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("rootlocus %s\n", RL_VERSION);
    return 0;
  }
  return rl::app::runProgram(parsed.options);
}
