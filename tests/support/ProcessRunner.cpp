/*
 * Launches the game in a forked child whose output goes to two temporary files, polls it until it
 * ends, then turns its wait status and the files into a ProcessResult. Signals and the deadline
 * are handled in the polling loop, so a hung game cannot hang the tests. The same launch path is
 * used to find out whether another user can run the binary at all. Temporary folders are owned by
 * TempDir objects and go away with them.
 */
#include "support/ProcessRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {
// In the child, before exec: only async-signal-safe calls.
[[noreturn]] void StartGame(const std::vector<std::string>& args, const RunOptions& options, int out,
                            int err) {
    dup2(out, 1);
    dup2(err, 2);
    // A test's game is never heard: OpenAL Soft's silent driver stands in
    // for the sound device (a test may still ask for another).
    setenv("ALSOFT_DRIVERS", "null", 1);
    // Set after the default above and with overwrite on, so a test's own ALSOFT_DRIVERS wins. A
    // failed step from here on ends the child with 125 (folder), 126 (user) or 127 (exec), which
    // the parent sees as exitStatus.
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(125);
    // Groups go first and the uid last: once setuid has given up root, the process may no longer
    // change its groups.
    if (options.user && options.user->uid != getuid()) {
        if (setgroups(0, nullptr) != 0 || setgid(options.user->gid) != 0 || setuid(options.user->uid) != 0)
            _exit(126);
    }
    // argv holds bare pointers into `binary` and `copy`, so both must stay alive and unchanged
    // until execv; the closing null marks the end of the list.
    std::vector<char*> argv;
    std::string binary = options.program.empty() ? std::string(MP_GAME_BINARY) : options.program;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

// Waits for the child, sending the options' signal on time and killing it at the deadline.
int Wait(pid_t pid, const RunOptions& options, ProcessResult& r) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // With no signal asked for, it counts as already sent.
    bool signalled = options.signal == 0;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const auto elapsed = Clock::now() - start;
        if (!signalled && elapsed >= options.signalAfter) {
            kill(pid, options.signal);
            signalled = true;
        }
        // The flag keeps SIGKILL to one send; the loop goes on afterwards so that waitpid still
        // reaps the child.
        if (elapsed >= options.deadline && !r.killedAtDeadline) {
            kill(pid, SIGKILL);
            r.killedAtDeadline = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return status;
}
}  // namespace

ProcessResult RunGame(const std::vector<std::string>& args, const RunOptions& options) {
    // Files rather than pipes: the child can write any amount without blocking while the parent
    // only polls. The folder goes when this function returns, so both files are read before that.
    TempDir io;
    const std::string outPath = io.File("out"), errPath = io.File("err");
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) StartGame(args, options, out, err);
    close(out);
    close(err);
    ProcessResult r;
    const int status = Wait(pid, options, r);
    if (WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

ProcessResult RunGame(const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env) {
    RunOptions options;
    options.env = env;
    return RunGame(args, options);
}

// A non-root caller is its own answer. As root, "nobody" is accepted only after a trial run with
// --help exits with 0, since the binary may lie in a folder that user cannot enter.
std::optional<ProcessUser> UserBoundByFileRights(std::string* why) {
    if (geteuid() != 0) return ProcessUser{geteuid(), getegid()};
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
        *why =
            "the tests run as root, whose rights ignore file modes, and there is no user 'nobody' to run as";
        return std::nullopt;
    }
    const ProcessUser user{nobody->pw_uid, nobody->pw_gid};
    RunOptions options;
    options.user = user;
    options.workingDir = "/";
    const ProcessResult probe = RunGame({"--help"}, options);
    if (probe.exitStatus != 0) {
        *why = "the tests run as root, whose rights ignore file modes, and user 'nobody' cannot run " +
               std::string(MP_GAME_BINARY) + " (status " + std::to_string(probe.exitStatus) + ")";
        return std::nullopt;
    }
    return user;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mp-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors land in ec instead of being thrown from the destructor. The iterator enters a folder
    // only when incremented, after the loop body has opened it up.
    std::error_code ec;
    // Tests may leave read-only folders behind; open them up to remove them.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testing_support
