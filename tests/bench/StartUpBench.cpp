// Start-up as users see it, on an X server: from starting a program to its window's first map and
// to its first paint, both from the server's events (SubstructureNotify on the root window for
// CreateNotify and MapNotify, the DAMAGE extension for the first drawing into the mapped window).
// The real tool is timed beside a plain Qt dialog of the same size.
//   start_up_bench TOOL MINIMAL_DIALOG     (on an X display: `make bench` uses Xvfb)
// Prints start_up_* figures, medians of the runs, and the tool's first paint over the dialog's.

#include "BenchFigures.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

constexpr int RUNS = 10;
// A failure bound for one start-up, never a measure.
constexpr int GIVE_UP_MS = 30000;

struct StartUp {
    double mapMs = 0;
    double paintMs = 0;
    int width = 0;
    int height = 0;
};

class Server {
public:
    Server() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Server() { xcb_disconnect(m_connection); }

    bool Ready()
    {
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        return true;
    }

    // Starts `argv` and follows its windows until the first one mapped is first drawn into.
    std::optional<StartUp> Time(const std::vector<std::string>& argv)
    {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        const Clock::time_point started = Clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, args[0], nullptr, nullptr, args.data(), environ) != 0)
            return std::nullopt;
        const std::optional<StartUp> result = Follow(started);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return result;
    }

private:
    std::optional<StartUp> Follow(Clock::time_point started)
    {
        std::set<xcb_window_t> created;
        xcb_window_t mapped = XCB_NONE;
        StartUp startUp;
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(m_connection), &std::free);
            if (!event) {
                if (xcb_connection_has_error(m_connection))
                    return std::nullopt;
                pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
                if (poll(&fd, 1, GIVE_UP_MS) <= 0)
                    return std::nullopt;
                continue;
            }
            const Milli since = Clock::now() - started;
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its making, before anything can be drawn into it.
                const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
                created.insert(create->window);
                xcb_damage_create(m_connection, xcb_generate_id(m_connection), create->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(m_connection);
            } else if (type == XCB_MAP_NOTIFY && mapped == XCB_NONE) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
                if (!created.contains(map->window))
                    continue;
                mapped = map->window;
                startUp.mapMs = since.count();
                const auto geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, mapped), nullptr);
                if (geometry) {
                    startUp.width = geometry->width;
                    startUp.height = geometry->height;
                    std::free(geometry);
                }
            } else if (type == m_damageEvent && mapped != XCB_NONE) {
                if (reinterpret_cast<const xcb_damage_notify_event_t*>(event.get())->drawable == mapped) {
                    startUp.paintMs = since.count();
                    return startUp;
                }
            }
        }
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
};

// Each program's start-ups, one figure a run.
struct Runs {
    std::vector<double> map;
    std::vector<double> paint;

    void Add(const StartUp& startUp)
    {
        map.push_back(startUp.mapMs);
        paint.push_back(startUp.paintMs);
    }
    double MapMs() const { return Percentile(map, PERCENTILE_MEDIAN); }
    double PaintMs() const { return Percentile(paint, PERCENTILE_MEDIAN); }
};

std::optional<StartUp> TimeOnce(Server& server, const std::vector<std::string>& argv)
{
    std::optional<StartUp> startUp = server.Time(argv);
    if (!startUp)
        std::fprintf(stderr, "start_up_bench: %s showed no window\n", argv[0].c_str());
    return startUp;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TOOL MINIMAL_DIALOG\n", argv[0]);
        return 2;
    }
    Server server;
    if (!server.Ready()) {
        std::fprintf(stderr, "start_up_bench: needs an X display with the DAMAGE extension\n");
        return 1;
    }
    // The two are started in turn, so that a change in the machine's load falls on both alike. The
    // dialog is given the size of the tool's window, as its first run shows it.
    std::optional<StartUp> tool = TimeOnce(server, {argv[1]});
    if (!tool)
        return 1;
    const std::vector<std::string> dialogArgv{argv[2], std::to_string(tool->width), std::to_string(tool->height)};
    Runs toolRuns;
    Runs dialogRuns;
    for (int run = 0; run < RUNS; ++run) {
        if (run > 0)
            tool = TimeOnce(server, {argv[1]});
        const std::optional<StartUp> dialog = tool ? TimeOnce(server, dialogArgv) : std::nullopt;
        if (!dialog)
            return 1;
        toolRuns.Add(*tool);
        dialogRuns.Add(*dialog);
    }
    Print("start_up_runs", static_cast<long long>(RUNS));
    Print("start_up_window_width", static_cast<long long>(tool->width));
    Print("start_up_window_height", static_cast<long long>(tool->height));
    Print("start_up_tool_map_ms", toolRuns.MapMs());
    Print("start_up_tool_first_paint_ms", toolRuns.PaintMs());
    Print("start_up_minimal_dialog_map_ms", dialogRuns.MapMs());
    Print("start_up_minimal_dialog_first_paint_ms", dialogRuns.PaintMs());
    Print("start_up_ratio_to_minimal_dialog", toolRuns.PaintMs() / dialogRuns.PaintMs());
    return 0;
}
