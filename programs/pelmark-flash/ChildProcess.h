#pragma once
// Another run of this program, started with its standard output and standard error on pipes of
// ours and its standard input on the null device, in a process group of its own so that a Ctrl-C
// at the terminal reaches this program alone.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ChildProcess {
public:
    enum class Stream { Out, Err };

    virtual ~ChildProcess() = default;

    // Blocks until some bytes of `stream` are there; 0 at its end.
    virtual std::size_t Read(Stream stream, char* buffer, std::size_t size) = 0;
    // Waits for its end: its exit status, or -1 when it did not exit by itself.
    virtual int Wait() = 0;
};

// This program's own executable, to start again; empty when the system does not tell it.
std::string ThisProgram();

// Null, with the reason in `error`, when the program cannot be started.
std::unique_ptr<ChildProcess> StartChild(const std::string& program, const std::vector<std::string>& args,
                                         std::string& error);

// Ends every started child that has not been waited for, at once. Only what a signal handler may
// call.
void StopChildren();

// Whether standard error is a terminal that takes ANSI cursor movements (a Windows console once
// asked to), for a display redrawn in place.
bool ErrorIsRedrawableTerminal();
