#include "ChildProcess.h"
#include "ChildSlots.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace {

ChildSlots<pid_t> g_children;

class LinuxChild final : public ChildProcess {
public:
    LinuxChild(pid_t pid, std::size_t slot, int out, int err) : m_pid(pid), m_slot(slot), m_out(out), m_err(err) {}
    ~LinuxChild() override
    {
        ::close(m_out);
        ::close(m_err);
        if (m_pid > 0)
            Wait();
    }

    std::size_t Read(Stream stream, char* buffer, std::size_t size) override
    {
        const int fd = stream == Stream::Out ? m_out : m_err;
        for (;;) {
            const ssize_t got = ::read(fd, buffer, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                return 0;
        }
    }

    int Wait() override
    {
        if (m_pid <= 0)
            return m_status;
        int raw = 0;
        while (::waitpid(m_pid, &raw, 0) < 0 && errno == EINTR) {
        }
        g_children.Clear(m_slot);
        m_pid = 0;
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return m_status;
    }

private:
    pid_t m_pid;
    const std::size_t m_slot;
    const int m_out;
    const int m_err;
    int m_status = -1;
};

}  // namespace

std::string ThisProgram()
{
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    return error ? std::string() : self;
}

std::unique_ptr<ChildProcess> StartChild(const std::string& program, const std::vector<std::string>& args,
                                         std::string& error)
{
    const std::optional<std::size_t> slot = g_children.Next(error);
    if (!slot)
        return nullptr;
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return nullptr;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    // What this program ignores or catches is the child's own business again.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        error = std::strerror(spawned);
        ::close(out[0]);
        ::close(err[0]);
        return nullptr;
    }
    g_children.Fill(*slot, pid);
    return std::make_unique<LinuxChild>(pid, *slot, out[0], err[0]);
}

void StopChildren()
{
    g_children.EachLive([](pid_t pid) { ::kill(pid, SIGKILL); });
}

bool ErrorIsRedrawableTerminal() { return ::isatty(STDERR_FILENO) != 0; }
