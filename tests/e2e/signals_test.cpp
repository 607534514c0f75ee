// Interrupt, termination and hang-up end the program by that signal, at a
// question, during a long sweep and at the key wait, on a terminal and with
// pipes; the terminal settings are put back and the listing file holds
// every complete line written before the signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/pty.h"
#include "support/run_program.h"

extern char** environ;

namespace rl::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

// ---- scripts -----------------------------------------------------------

// Display mode 1, listing to list.txt, problem typed in.
const char* const kStartUp = "1\n2\nlist.txt\n1\n";
// G = 1/(s(s+4)), unity feedback: the open-loop report, then the gains.
const char* const kSmallProblem = "1\n0\n0\n1\n2\n0 -4\n0\n3\n";
const char* const kSmallPass = "0 0.5 1\n5\n";
const char* const kEnd = "\nN\nN\nN\n";

// G = 1/(s^40 + 1): a sweep of many points that takes a while.
std::string largeProblem() {
  std::string s = "2\n0\n1\n40\n1";
  for (int i = 0; i < 39; ++i) s += i % 20 == 19 ? "\n0" : " 0";
  return s + " 1\n3\n0 0.5 1\n32767\n";
}

// ---- the child -----------------------------------------------------------

struct Child {
  pid_t pid = -1;
  int in = -1;        // the answers go here
  int out = -1;       // standard output (the pty master on a terminal)
  int err = -1;       // standard error
  int terminal = -1;  // the pty slave, kept open to read its settings
  termios settingsBefore{};
  std::string outText, errText;
};

std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> p;
  for (auto& w : words) p.push_back(w.data());
  p.push_back(nullptr);
  return p;
}

// In the forked child: default signal handling, the working folder, exec.
[[noreturn]] void execProgram(const std::string& cwd, const std::vector<std::string>& args = {}) {
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (chdir(cwd.c_str()) != 0) _exit(126);
  std::vector<std::string> argv{RL_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0)
      env.emplace_back(*e);
  auto argp = pointers(argv);
  auto envp = pointers(env);
  execve(RL_PROGRAM, argp.data(), envp.data());
  _exit(127);
}

Child startOnPipes(const std::string& cwd, const std::vector<std::string>& args = {}) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) std::abort();
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    execProgram(cwd, args);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  c.in = in[1];
  c.out = out[0];
  c.err = err[0];
  return c;
}

// The terminal's settings are read before the program starts: once it runs
// it switches the terminal to raw mode for a moment to ask about graphics.
void startOnTerminal(const std::string& cwd, Child& c) {
  int master = -1;
  std::string slaveName;
  ASSERT_NO_FATAL_FAILURE(openPseudoTerminal(master, c.terminal, &slaveName));
  ASSERT_EQ(tcgetattr(c.terminal, &c.settingsBefore), 0);
  int err[2];
  if (pipe(err)) std::abort();
  c.pid = fork();
  if (c.pid == 0) {
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);  // the controlling terminal
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(err[1], 2);
    for (int fd : {slave, master, c.terminal, err[0], err[1]}) close(fd);
    execProgram(cwd);
  }
  close(err[1]);
  c.in = master;
  c.out = master;
  c.err = err[0];
}

void send(const Child& c, const std::string& bytes) {
  ASSERT_EQ(write(c.in, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Reads whatever the child has written, waiting at most `ms` for it.
void drain(Child& c, int ms) {
  pollfd p[2] = {{c.out, POLLIN, 0}, {c.err, POLLIN, 0}};
  if (poll(p, 2, ms) <= 0) return;
  char buf[4096];
  std::string* sinks[2] = {&c.outText, &c.errText};
  for (int k = 0; k < 2; ++k) {
    if (!(p[k].revents & (POLLIN | POLLHUP))) continue;
    ssize_t n = read(p[k].fd, buf, sizeof buf);
    if (n > 0) sinks[k]->append(buf, static_cast<std::size_t>(n));
  }
}

// Waits (bounded) until `ready` holds, reading the child's output meanwhile.
template <class F>
bool waitFor(Child& c, F ready) {
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (ready()) return true;
    drain(c, 10);
  }
  return false;
}

// The wait status once the child ends (bounded; killed when it does not),
// with everything it wrote read.
int reap(Child& c) {
  int status = 0;
  bool ended = waitFor(c, [&] { return waitpid(c.pid, &status, WNOHANG) == c.pid; });
  if (!ended) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
  }
  for (std::size_t before = 0; before != c.outText.size() + c.errText.size();) {
    before = c.outText.size() + c.errText.size();
    drain(c, 0);
  }
  return status;
}

void closeAll(Child& c) {
  if (c.out == c.in) c.out = -1;
  for (int* fd : {&c.in, &c.out, &c.err, &c.terminal}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

long fileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The listing of the small problem run to its end without interruption.
std::string referenceListing() {
  TempDir dir;
  auto run = runProgram(RL_PROGRAM, {}, std::string(kStartUp) + kSmallProblem + kSmallPass + kEnd,
                        dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  return readFile(dir.file("list.txt"));
}

// ---- the cases -------------------------------------------------------------

enum class Place { Question, Sweep, KeyWait };

struct Case {
  int signal;
  Place place;
  bool onTerminal;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const Case& k = info.param;
  std::string name = k.signal == SIGINT    ? "Interrupt"
                     : k.signal == SIGTERM ? "Terminate"
                                           : "HangUp";
  name += k.place == Place::Question ? "AtQuestion"
          : k.place == Place::Sweep  ? "InSweep"
                                     : "AtKeyWait";
  return name + (k.onTerminal ? "OnTerminal" : "OnPipes");
}

constexpr std::string_view kAttributesQuery = "\x1b[c";
constexpr const char* kAttributesWithoutSixel = "\x1b[?62;22c";
constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";

class SignalTest : public ::testing::TestWithParam<Case> {};

bool rawMode(const Child& c) {
  termios t{};
  return tcgetattr(c.terminal, &t) == 0 && (t.c_lflag & ICANON) == 0;
}

TEST_P(SignalTest, EndsByTheSignalWithFilesClosedAndTerminalRestored) {
  const Case k = GetParam();
  TempDir dir;
  const std::string listing = dir.file("list.txt");
  Child c;
  if (k.onTerminal) {
    ASSERT_NO_FATAL_FAILURE(startOnTerminal(dir.path(), c));
    // Answer the start-up question about graphics at once, as a terminal
    // without sixel does, rather than leave the program to wait it out.
    ASSERT_TRUE(waitFor(c, [&] { return c.outText.find(kAttributesQuery) != std::string::npos; }))
        << c.outText << c.errText;
    send(c, kAttributesWithoutSixel);
  } else {
    c = startOnPipes(dir.path());
  }

  send(c, kStartUp);
  bool arrived = false;
  switch (k.place) {
    case Place::Question:
      send(c, kSmallProblem);
      arrived = waitFor(c, [&] { return c.outText.find("GAIN VARIABLES") != std::string::npos; });
      break;
    case Place::Sweep:
      send(c, largeProblem());
      arrived = waitFor(c, [&] { return fileSize(listing) > 200000; });
      break;
    case Place::KeyWait:
      send(c, std::string(kSmallProblem) + kSmallPass);
      // On a terminal the plot is drawn on its alternate screen; the key
      // wait is the raw mode after that picture (the start-up query of the
      // terminal's graphics is raw mode too, but comes before it).
      arrived = waitFor(c, [&] {
        return k.onTerminal ? c.outText.find(kAlternateScreenOn) != std::string::npos && rawMode(c)
                            : c.errText.find("plot written") != std::string::npos;
      });
      break;
  }
  ASSERT_TRUE(arrived) << c.outText << c.errText;
  if (k.onTerminal && k.place == Place::KeyWait) {
    winsize larger{30, 100, 0, 0};  // the window is resized at the key wait
    ASSERT_EQ(ioctl(c.terminal, TIOCSWINSZ, &larger), 0);
  }
  if (k.onTerminal && k.signal == SIGINT) {
    send(c, "\x03");  // Ctrl-C typed: the terminal sends the interrupt
  } else {
    kill(c.pid, k.signal);
  }
  int status = reap(c);

  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << c.errText;
  EXPECT_EQ(WTERMSIG(status), k.signal);
  std::string text = readFile(listing);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_NE(text.find("OPEN LOOP POLES OF GH"), std::string::npos);
  if (k.place == Place::Sweep) {
    std::size_t gains = count(text, "GAIN =");
    EXPECT_GT(gains, 0u);
    EXPECT_LT(gains, 32767u);  // cut short in the middle of the sweep
    // The last gain's block is whole: its gain line, two headings, 40 poles.
    const std::string last = text.substr(text.rfind("GAIN ="));
    EXPECT_EQ(count(last, "\r\n"), 43u);
  } else {
    std::string whole = referenceListing();
    EXPECT_EQ(whole.compare(0, text.size(), text), 0) << "not a prefix of the whole listing";
    EXPECT_NE(text.find("****************\r\n"), std::string::npos);
    if (k.place == Place::KeyWait) {
      EXPECT_EQ(count(text, "GAIN ="), 5u);
    }
  }
  if (k.onTerminal) {
    termios after{};
    ASSERT_EQ(tcgetattr(c.terminal, &after), 0);
    const tcflag_t modes = ICANON | ECHO | ISIG;
    EXPECT_EQ(after.c_lflag & modes, c.settingsBefore.c_lflag & modes);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    if (k.place == Place::KeyWait) {
      EXPECT_GT(c.outText.rfind(kAlternateScreenOff), c.outText.rfind(kAlternateScreenOn))
          << "the alternate screen was not left";
      EXPECT_EQ(count(c.outText, std::string(kAlternateScreenOff)), 1u)
          << "the alternate screen was left more than once";
    }
  }
  closeAll(c);
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (bool terminal : {false, true})
    for (Place place : {Place::Question, Place::Sweep, Place::KeyWait})
      for (int signal : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({signal, place, terminal});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::ValuesIn(allCases()), caseName);

// ---- blocked waits -----------------------------------------------------

// True once the child sleeps in a system call (not running, not gone): the
// first field of /proc/PID/syscall is then the call's number.
bool blockedInKernel(pid_t pid) {
  std::string text = readFile("/proc/" + std::to_string(pid) + "/syscall");
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// The printer command writes its process id and then waits for ever,
// without reading what is sent to it.
const std::string kStuckPrinter = "--printer=|echo $$ >command.pid; exec sleep 1000";

// The printer command's process, once it has started and said so.
pid_t commandPid(const std::string& dir) {
  std::string text = readFile(dir + "/command.pid");
  return text.empty() || text.back() != '\n' ? -1 : static_cast<pid_t>(std::atol(text.c_str()));
}

bool gone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

// Listing to the printer (a file) for the small problem, then a second
// problem loaded from the FIFO p.dat that nobody writes.
std::string loadFromFifoScript() {
  return std::string("1\n1\n1\n") + kSmallProblem + kSmallPass + "\nN\nN\nY\n1\n0\n2\np.dat\n";
}

// Screen and listing to list.fifo, a FIFO whose reader never reads.
std::string listingToFifoScript() {
  return "1\n2\nlist.fifo\n1\n" + std::string(kSmallProblem) + "0 0.5 1\n2000\n";
}

// Screen and printer, the stuck printer command: a sweep that fills its pipe.
std::string printerSweepScript() {
  return "1\n1\n1\n" + std::string(kSmallProblem) + "0 0.5 1\n2000\n";
}

// Screen and printer, the stuck printer command: the whole run, which ends
// waiting for the command.
std::string printerToTheEndScript() {
  return "1\n1\n1\n" + std::string(kSmallProblem) + kSmallPass + kEnd;
}

enum class Block { LoadFromFifo, ListingToFifo, PrinterPipeFull, PrinterNeverEnds };

struct BlockCase {
  Block block;
  int signal;
};

std::string blockName(const ::testing::TestParamInfo<BlockCase>& info) {
  const BlockCase& k = info.param;
  std::string name = k.block == Block::LoadFromFifo      ? "LoadFromFifo"
                     : k.block == Block::ListingToFifo   ? "ListingToFifo"
                     : k.block == Block::PrinterPipeFull ? "PrinterPipeFull"
                                                         : "PrinterNeverEnds";
  return name + (k.signal == SIGINT ? "Interrupt" : k.signal == SIGTERM ? "Terminate" : "HangUp");
}

class BlockedSignalTest : public ::testing::TestWithParam<BlockCase> {};

// The first signal ends the program wherever it is blocked: the buffered
// printer listing is written out and a printer command that never ends is
// ended with it.
TEST_P(BlockedSignalTest, FirstSignalEndsTheWaitAndTheProgramByIt) {
  const BlockCase k = GetParam();
  TempDir dir;
  std::vector<std::string> args;
  std::string script;
  int fifoReader = -1;
  switch (k.block) {
    case Block::LoadFromFifo:
      ASSERT_EQ(mkfifo(dir.file("p.dat").c_str(), 0666), 0);
      args = {"--printer=" + dir.file("printer.txt")};
      script = loadFromFifoScript();
      break;
    case Block::ListingToFifo:
      ASSERT_EQ(mkfifo(dir.file("list.fifo").c_str(), 0666), 0);
      fifoReader = open(dir.file("list.fifo").c_str(), O_RDONLY | O_NONBLOCK);
      script = listingToFifoScript();
      break;
    case Block::PrinterPipeFull:
      args = {kStuckPrinter};
      script = printerSweepScript();
      break;
    case Block::PrinterNeverEnds:
      args = {kStuckPrinter};
      script = printerToTheEndScript();
      break;
  }
  Child c = startOnPipes(dir.path(), args);
  send(c, script);
  // Every wait of the program looks for a signal that came before it, so
  // the signal need not hit the wait itself; waiting until the program
  // sleeps makes it the wait under test all the same.
  ASSERT_TRUE(waitFor(c, [&] {
    bool started = k.block == Block::LoadFromFifo
                       ? c.outText.find("Input File Name??") != std::string::npos
                       : c.outText.find("NUMBER OF ROOT LOCUS POINTS") != std::string::npos;
    bool printing = !args.empty() && args[0] == kStuckPrinter;
    return started && (!printing || commandPid(dir.path()) > 0) && blockedInKernel(c.pid);
  })) << c.outText << c.errText;
  const pid_t command = commandPid(dir.path());
  kill(c.pid, k.signal);
  int status = reap(c);

  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << c.errText;
  EXPECT_EQ(WTERMSIG(status), k.signal);
  if (k.block == Block::LoadFromFifo) {
    std::string printed = readFile(dir.file("printer.txt"));
    EXPECT_NE(printed.find("OPEN LOOP POLES OF GH"), std::string::npos) << printed;
    EXPECT_EQ(count(printed, "GAIN ="), 5u);
  }
  if (k.block == Block::PrinterPipeFull || k.block == Block::PrinterNeverEnds) {
    ASSERT_GT(command, 0);
    EXPECT_TRUE(gone(command)) << "the printer command outlived the program";
    if (!gone(command)) kill(command, SIGKILL);
  }
  if (fifoReader >= 0) close(fifoReader);
  closeAll(c);
}

std::vector<BlockCase> blockCases() {
  std::vector<BlockCase> cases;
  for (Block b :
       {Block::LoadFromFifo, Block::ListingToFifo, Block::PrinterPipeFull, Block::PrinterNeverEnds})
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({b, signal});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, BlockedSignalTest, ::testing::ValuesIn(blockCases()), blockName);

}  // namespace
}  // namespace rl::testing
