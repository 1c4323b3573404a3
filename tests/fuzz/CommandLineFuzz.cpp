// Any arguments (the input split at NUL bytes) as pelmark-flash's command line: parsed or refused
// with a reason, never a crash.

#include "CommandLine.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> args;
    for (const std::string& word : words)
        args.push_back(word.c_str());
    FlashOptions options;
    std::string error;
    if (!ParseCommandLine(args, options, error) && error.empty())
        std::abort();
    return 0;
}
