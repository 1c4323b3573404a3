#include "Fleet.h"

#include "ChildProcess.h"
#include "DeviceText.h"
#include "DiagnosisTexts.h"
#include "FlashTexts.h"
#include "Json.h"
#include "ProcessGuard.h"

#include "FirmwareUploader.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using SteadyClock = std::chrono::steady_clock;

// From the worst down; a status not listed ranks with the internal error.
constexpr int kStatusOrder[] = {EXIT_INTERRUPTED, UPLOAD_TIMED_OUT, EXIT_INTERNAL, EXIT_CONFIG,
                                EXIT_USAGE,       UPLOAD_NOT_FOUND, EXIT_LOG_INCOMPLETE, UPLOAD_SUCCEEDED};

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kReadChunk = 4096;
constexpr int kMillisPerTenth = 100;

std::size_t Rank(int status)
{
    const auto at = std::find(std::begin(kStatusOrder), std::end(kStatusOrder), status);
    return at == std::end(kStatusOrder) ? Rank(EXIT_INTERNAL) : static_cast<std::size_t>(at - std::begin(kStatusOrder));
}

const char* ResultName(int status)
{
    switch (status) {
    case UPLOAD_SUCCEEDED: return "succeeded";
    case UPLOAD_NOT_FOUND: return "not found";
    case UPLOAD_TIMED_OUT: return "timed out";
    case EXIT_USAGE: return "usage error";
    case EXIT_LOG_INCOMPLETE: return "succeeded, log incomplete";
    case EXIT_CONFIG: return "refused: test image";
    case EXIT_INTERRUPTED: return "stopped";
    default: return "internal error";
    }
}

struct Run {
    std::string path;
    std::string serial;
    std::unique_ptr<ChildProcess> child;
    std::string display;  // the status image shown, then the result
    int percent = 0;
    int timeouts = 0;
    int status = EXIT_INTERNAL;
    bool ended = false;
    SteadyClock::time_point started;
    SteadyClock::duration took{};
};

// The lines of every run's two streams, in the order they come, for the one thread that shows them.
class Inbox {
public:
    struct Message {
        std::size_t run;
        ChildProcess::Stream stream;
        std::string line;
        bool end = false;  // the stream has closed
    };

    void Put(Message message)
    {
        {
            std::lock_guard lock(m_mutex);
            m_messages.push_back(std::move(message));
        }
        m_ready.notify_one();
    }

    // Waits up to `until` for at least one message; takes all there are.
    std::deque<Message> Take(SteadyClock::time_point until)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait_until(lock, until, [&] { return !m_messages.empty(); });
        return std::exchange(m_messages, {});
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Message> m_messages;
};

void ReadLines(ChildProcess& child, ChildProcess::Stream stream, std::size_t run, Inbox& inbox)
{
    std::string pending;
    char buffer[kReadChunk];
    for (std::size_t got; (got = child.Read(stream, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, got);
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            // A Windows run's text output ends its lines with CR LF.
            const std::size_t length = end > 0 && pending[end - 1] == '\r' ? end - 1 : end;
            inbox.Put({run, stream, pending.substr(0, length)});
        }
    }
    if (!pending.empty())
        inbox.Put({run, stream, pending});
    inbox.Put({run, stream, {}, true});
}

std::string Seconds(SteadyClock::duration took)
{
    const long long tenths = std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / kMillisPerTenth;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

class FleetView {
public:
    FleetView(const FlashOptions& options, std::vector<Run>& runs)
        : m_runs(runs), m_json(options.output == FlashOutput::Json),
          m_redraw(options.output == FlashOutput::Normal && ErrorIsRedrawableTerminal()),
          m_tagged(options.output == FlashOutput::Json || (options.output == FlashOutput::Normal && !m_redraw))
    {
        for (const Run& run : runs) {
            m_pathWidth = std::max(m_pathWidth, run.path.size());
            m_serialWidth = std::max(m_serialWidth, DeviceText(run.serial).size());
        }
    }

    void Event(std::size_t index, const std::string& line)
    {
        Run& run = m_runs[index];
        const std::optional<std::string> event = JsonField(line, "event");
        if (event == "phase")
            run.display = JsonField(line, "display").value_or("");
        else if (event == "progress")
            run.percent = std::atoi(JsonField(line, "percent").value_or("0").c_str());
        else if (event == "timeout")
            ++run.timeouts;
        if (!m_tagged)
            return;
        if (const std::optional<std::string> tagged = JsonWithField(line, "device", run.path))
            Print(stdout, *tagged + "\n");
        else
            Text(index, line);
    }

    // A line a run wrote on its standard error.
    void Text(std::size_t index, const std::string& line)
    {
        std::string text = m_runs[index].path;
        text += ": ";
        text += line;
        text += '\n';
        if (!m_redraw) {
            Print(stderr, text);
            return;
        }
        // Above the lines of the runs, which move down under it.
        MoveToTop();
        Print(stderr, "\r\x1b[2K" + text);
        m_drawn = 0;
        Draw();
    }

    void Ended(std::size_t index)
    {
        Run& run = m_runs[index];
        run.display = ResultName(run.status);
        m_changed = true;
    }

    void Changed() { m_changed = true; }

    // Redraws, at most every kRedrawInterval unless `now` says the last one is due.
    void Refresh(bool last)
    {
        if (!m_redraw || !m_changed)
            return;
        const SteadyClock::time_point now = SteadyClock::now();
        if (!last && now - m_lastDraw < kRedrawInterval)
            return;
        MoveToTop();
        Draw();
        m_lastDraw = now;
        m_changed = false;
    }

    void Summary(int status)
    {
        if (m_json) {
            std::size_t succeeded = 0;
            for (const Run& run : m_runs) {
                succeeded += run.status == UPLOAD_SUCCEEDED;
                Print(stdout, JsonLine()
                                  .Add("event", "pelmark")
                                  .Add("device", run.path)
                                  .Add("serial", run.serial)
                                  .Add("status", run.status)
                                  .Add("result", ResultName(run.status))
                                  .Add("ms", static_cast<long long>(
                                                 std::chrono::duration_cast<std::chrono::milliseconds>(run.took).count()))
                                  .Text());
            }
            Print(stdout, JsonLine()
                              .Add("event", "summary")
                              .Add("status", status)
                              .Add("pelmarks", static_cast<long long>(m_runs.size()))
                              .Add("succeeded", static_cast<long long>(succeeded))
                              .Text());
            return;
        }
        std::size_t resultWidth = std::string_view("RESULT").size();
        for (const Run& run : m_runs)
            resultWidth = std::max(resultWidth, std::string_view(ResultName(run.status)).size());
        std::string table = Row("PELMARK", "SERIAL", "RESULT", resultWidth, "TIME");
        for (const Run& run : m_runs)
            table += Row(run.path, DeviceText(run.serial), ResultName(run.status), resultWidth,
                         Seconds(run.took));
        Print(stdout, table);
    }

private:
    static void Print(std::FILE* stream, const std::string& text)
    {
        std::fputs(text.c_str(), stream);
        std::fflush(stream);
    }

    static void Pad(std::string& row, std::string_view text, std::size_t width)
    {
        row += text;
        row.append(width + 2 - std::min(width, text.size()), ' ');
    }

    std::string Row(std::string_view path, std::string_view serial, std::string_view result, std::size_t resultWidth,
                    std::string_view time) const
    {
        std::string row;
        Pad(row, path, std::max(m_pathWidth, std::string_view("PELMARK").size()));
        Pad(row, serial, std::max(m_serialWidth, std::string_view("SERIAL").size()));
        Pad(row, result, resultWidth);
        row += time;
        row += '\n';
        return row;
    }

    void MoveToTop()
    {
        if (m_drawn > 0)
            Print(stderr, "\x1b[" + std::to_string(m_drawn) + "A");
        m_drawn = 0;
    }

    void Draw()
    {
        std::string text;
        for (const Run& run : m_runs) {
            text += "\r\x1b[2K";
            std::string row;
            Pad(row, run.path, m_pathWidth);
            Pad(row, DeviceText(run.serial), m_serialWidth);
            Pad(row, run.display, std::string_view(LCD_BURNING_TEXT).size());
            text += row;
            text += std::to_string(run.percent);
            text += " %";
            if (run.timeouts > 0) {
                text += "  ";
                text += std::to_string(run.timeouts);
                text += run.timeouts == 1 ? " time-out" : " time-outs";
            }
            text += '\n';
        }
        Print(stderr, text);
        m_drawn = m_runs.size();
    }

    std::vector<Run>& m_runs;
    const bool m_json;
    const bool m_redraw;
    const bool m_tagged;
    std::size_t m_pathWidth = 0;
    std::size_t m_serialWidth = 1;
    std::size_t m_drawn = 0;
    bool m_changed = true;
    SteadyClock::time_point m_lastDraw{};
};

std::vector<std::string> ChildArguments(const FlashOptions& options, const std::string& path, std::size_t number)
{
    std::vector<std::string> args = {"--device", path, "--json"};
    if (options.simulate)
        args.push_back("--simulate=" + options.simulateSpec);
    if (options.virtualTime)
        args.emplace_back("--virtual-time");
    if (options.allowTestImage)
        args.emplace_back("--allow-test-image");
    if (!options.logFile.empty()) {
        args.emplace_back("--log");
        args.push_back(options.logFile + "." + std::to_string(number));
    }
    return args;
}

}  // namespace

int WorseStatus(int a, int b) { return kStatusOrder[std::min(Rank(a), Rank(b))]; }

int RunFleet(const FlashOptions& options, const std::vector<InterfaceEntry>& entries)
{
    std::vector<Run> runs;
    for (const InterfaceEntry& entry : entries) {
        if (!entry.IsPelmark())
            continue;
        Run& run = runs.emplace_back();
        run.path = entry.path;
        run.serial = entry.place.serial;
    }
    if (runs.empty()) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM_NAME, DIAGNOSIS_ABSENT_TEXT);
        if (options.output == FlashOutput::Json)
            std::fputs(JsonLine().Add("event", "summary").Add("status", UPLOAD_NOT_FOUND).Add("pelmarks", 0).Add("succeeded", 0).Text().c_str(), stdout);
        return UPLOAD_NOT_FOUND;
    }
    const std::string program = ThisProgram();
    if (program.empty()) {
        std::fprintf(stderr, "%s: cannot tell where this program is, to start its runs\n", PROGRAM_NAME);
        return EXIT_INTERNAL;
    }

    FleetView view(options, runs);
    // Its runs begin at once: a signal to stop waits for them from now on.
    MarkUploadBegun();
    Inbox inbox;
    std::vector<std::thread> readers;
    std::size_t openStreams = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Run& run = runs[i];
        std::string error;
        run.started = SteadyClock::now();
        run.child = StartChild(program, ChildArguments(options, run.path, i + 1), error);
        if (!run.child) {
            std::fprintf(stderr, "%s: %s: cannot start its run: %s\n", PROGRAM_NAME, run.path.c_str(), error.c_str());
            run.ended = true;
            view.Ended(i);
            continue;
        }
        for (const ChildProcess::Stream stream : {ChildProcess::Stream::Out, ChildProcess::Stream::Err}) {
            readers.emplace_back(ReadLines, std::ref(*run.child), stream, i, std::ref(inbox));
            ++openStreams;
        }
    }

    std::vector<int> closed(runs.size(), 0);
    while (openStreams > 0) {
        for (Inbox::Message& message : inbox.Take(SteadyClock::now() + kRedrawInterval)) {
            Run& run = runs[message.run];
            if (!message.end) {
                if (message.stream == ChildProcess::Stream::Out)
                    view.Event(message.run, message.line);
                else
                    view.Text(message.run, message.line);
                view.Changed();
                continue;
            }
            --openStreams;
            if (++closed[message.run] < 2)
                continue;
            run.status = run.child->Wait();
            run.took = SteadyClock::now() - run.started;
            run.ended = true;
            view.Ended(message.run);
        }
        view.Refresh(openStreams == 0);
    }
    for (std::thread& reader : readers)
        reader.join();

    int status = UPLOAD_SUCCEEDED;
    for (const Run& run : runs)
        status = WorseStatus(status, run.status);
    view.Summary(status);
    return status;
}
