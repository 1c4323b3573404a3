#include "ChildProcess.h"
#include "ChildSlots.h"

#include <windows.h>


namespace {

ChildSlots<HANDLE> g_children;
constexpr UINT kStoppedExitCode = 130;

std::string WindowsError()
{
    std::string text = "Windows error ";
    text += std::to_string(::GetLastError());
    return text;
}

// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote (and before the closing one) doubled.
void AppendQuoted(std::string& line, const std::string& arg)
{
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, '\\');
    line += '"';
}

class WindowsChild final : public ChildProcess {
public:
    WindowsChild(HANDLE process, std::size_t slot, HANDLE out, HANDLE err)
        : m_process(process), m_slot(slot), m_out(out), m_err(err)
    {
    }
    ~WindowsChild() override
    {
        ::CloseHandle(m_out);
        ::CloseHandle(m_err);
        Wait();
        ::CloseHandle(m_process);
    }

    std::size_t Read(Stream stream, char* buffer, std::size_t size) override
    {
        DWORD got = 0;
        if (!::ReadFile(stream == Stream::Out ? m_out : m_err, buffer, static_cast<DWORD>(size), &got, nullptr))
            return 0;
        return got;
    }

    int Wait() override
    {
        if (m_waited)
            return m_status;
        ::WaitForSingleObject(m_process, INFINITE);
        g_children.Clear(m_slot);
        DWORD code = 0;
        m_status = ::GetExitCodeProcess(m_process, &code) && code <= 255 ? static_cast<int>(code) : -1;
        m_waited = true;
        return m_status;
    }

private:
    const HANDLE m_process;
    const std::size_t m_slot;
    const HANDLE m_out;
    const HANDLE m_err;
    bool m_waited = false;
    int m_status = -1;
};

// A pipe whose writing end the child inherits.
bool InheritedPipe(HANDLE& read, HANDLE& write)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!::CreatePipe(&read, &write, &inherit, 0))
        return false;
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    return true;
}

}  // namespace

std::string ThisProgram()
{
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length == 0 || length == MAX_PATH ? std::string() : std::string(path, length);
}

std::unique_ptr<ChildProcess> StartChild(const std::string& program, const std::vector<std::string>& args,
                                         std::string& error)
{
    const std::optional<std::size_t> slot = g_children.Next(error);
    if (!slot)
        return nullptr;
    std::string line;
    AppendQuoted(line, program);
    for (const std::string& arg : args) {
        line += ' ';
        AppendQuoted(line, arg);
    }
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!InheritedPipe(outRead, outWrite)) {
        error = WindowsError();
        return nullptr;
    }
    if (!InheritedPipe(errRead, errWrite)) {
        error = WindowsError();
        ::CloseHandle(outRead);
        ::CloseHandle(outWrite);
        return nullptr;
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE null = ::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    // A group of its own: the console's Ctrl-C is this program's alone.
    const BOOL started = ::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                          CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process);
    if (!started)
        error = WindowsError();
    if (null != INVALID_HANDLE_VALUE)
        ::CloseHandle(null);
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    if (!started) {
        ::CloseHandle(outRead);
        ::CloseHandle(errRead);
        return nullptr;
    }
    ::CloseHandle(process.hThread);
    g_children.Fill(*slot, process.hProcess);
    return std::make_unique<WindowsChild>(process.hProcess, *slot, outRead, errRead);
}

void StopChildren()
{
    g_children.EachLive([](HANDLE process) { ::TerminateProcess(process, kStoppedExitCode); });
}

bool ErrorIsRedrawableTerminal()
{
    const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode))
        return false;
    return ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
