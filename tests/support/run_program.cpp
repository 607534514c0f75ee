/*
 * Starts a child process with its three standard streams on pipes, moves bytes both ways in one
 * poll loop under a deadline, then reaps the child and turns its wait status into one number. The
 * environment and argument strings are built first and must stay alive until the spawn call
 * returns. The parent then drops its copies of the child's pipe ends, without which end of output
 * would not be seen. A scratch folder and whole-file reading and writing complete the helpers.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace rl::testing {
namespace {

// True when `entry` ("NAME=value") sets a variable that one of `extra` sets.
bool overridden(const std::string& entry, const std::vector<std::string>& extra) {
  // The name keeps its '=', so "PATH=/bin" is compared as "PATH=" and an extra "PATHEXT=x" does
  // not replace it.
  const std::string name = entry.substr(0, entry.find('=') + 1);
  for (const auto& e : extra)
    if (e.rfind(name, 0) == 0) return true;
  return false;
}

// The extras go in last and unfiltered, so a DISPLAY given there still reaches the child although
// the inherited one is dropped.
std::vector<std::string> cleanEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
    if (overridden(entry, extra)) continue;
    env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers refer to the strings' own storage, so `words` must outlive the result and stay
// unchanged. The null at the end is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> p;
  for (auto& w : words) p.push_back(w.data());
  p.push_back(nullptr);
  return p;
}

void setNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Moves bytes between the child's pipes until both output pipes close or
// the deadline passes.
void pump(int in, int out, int err, const std::string& input, ProgramRun& run,
          std::chrono::steady_clock::time_point deadline) {
  std::size_t sent = 0;
  if (input.empty()) {
    close(in);
    in = -1;
  }
  char buf[65536];
  while (out >= 0 || err >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The time left is cut to whole milliseconds, so less than one counts as timed out.
    if (left.count() <= 0) {
      run.timedOut = true;
      break;
    }
    // A descriptor set to -1 is ignored by poll and gets no events, so closed pipes can keep their
    // places in the array.
    pollfd fds[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) continue;
    // An error or hang-up also leads to the write, which then fails and closes the pipe.
    if (in >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(in, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n < 0 || sent == input.size()) {
        close(in);
        in = -1;
      }
    }
    int* fdsOut[2] = {&out, &err};
    std::string* sinks[2] = {&run.out, &run.err};
    for (int k = 0; k < 2; ++k) {
      // A hang-up can come with bytes still in the pipe, so reading goes on until read returns 0.
      if (*fdsOut[k] >= 0 && (fds[k + 1].revents & (POLLIN | POLLHUP | POLLERR))) {
        ssize_t n = read(*fdsOut[k], buf, sizeof buf);
        if (n > 0) {
          sinks[k]->append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EAGAIN) {
          close(*fdsOut[k]);
          *fdsOut[k] = -1;
        }
      }
    }
  }
  for (int fd : {in, out, err})
    if (fd >= 0) close(fd);
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, const std::string& cwd,
                      const std::vector<std::string>& extraEnv, int timeoutSeconds) {
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe2(inPipe, O_CLOEXEC) || pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not carry the close-on-exec flag, so descriptors 0, 1 and 2 survive
  // into the program.
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  auto env = cleanEnvironment(extraEnv);
  auto argp = pointers(argv);
  auto envp = pointers(env);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  if (rc != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));

  // A child that stops reading its input must not kill the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  // With blocking pipes, a large input could stall the parent in write while the child stalls on a
  // full output pipe.
  setNonBlocking(inPipe[1]);
  setNonBlocking(outPipe[0]);
  setNonBlocking(errPipe[0]);
  ProgramRun run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pump(inPipe[1], outPipe[0], errPipe[0], input, run, deadline);
  if (run.timedOut) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed at the deadline by SIGKILL (9) gives 128 + 9 = 137.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "rootlocus-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so `tmpl` holds the real path
  // afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

}  // namespace rl::testing
