// Times two programs from the outside on an X display, in turns: from the
// moment each is started until its first top-level window is mapped (the
// X server's MapNotify for a window whose _NET_WM_PID is the child), and its
// resident memory shortly after. Prints the medians and the ratios
// program/baseline.
//
//   startup-ratio [-n RUNS] [-s SETTLE_MS] PROGRAM BASELINE
//
// Run it under Xvfb with a session bus, as bench/startup/startup-ratio.sh does.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Passed to posix_spawn, so each child inherits DISPLAY, the session bus and the rest of this
// process's environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from just before the spawn until the map is seen. VmRSS is read after the settle
// wait, and stays 0 if it could not be read.
struct Sample {
    double milliseconds = 0;
    long residentKiB = 0;
};

// One X connection is shared by every run. The constructor selects SubstructureNotify on the root
// window, so MapNotify for each child of the root arrives here. It also interns _NET_WM_PID,
// leaving XCB_NONE if the reply fails, and flushes so the server applies both before any spawn.
class Display {
public:
    Display()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot open the X display (run under xvfb-run)");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        auto* reply = xcb_intern_atom_reply(connection_,
                                            xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        pidAtom_ = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Throws away events already queued from earlier runs before a new program starts.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // Waits until a top-level window of `pid` is mapped; false on timeout.
    bool waitForMap(pid_t pid, Clock::time_point deadline)
    {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                // The 0x7f mask clears the bit set on events sent with SendEvent, so those count
                // as MapNotify too. Override-redirect windows are skipped, and each remaining map
                // costs one property round trip in windowPid().
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                const bool ours = mapped && !map->override_redirect && windowPid(map->window) == pid;
                std::free(event);
                if (ours)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Blocks on the connection's descriptor for at most the time left. A passed deadline,
            // a timeout or a poll error all give false.
            if (left.count() <= 0 || poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
                return false;
        }
    }

private:
    // Reads one 32-bit CARDINAL. It returns 0 when the property is missing, of another type or
    // another length, or the reply fails, and 0 never equals a spawned child's pid.
    pid_t windowPid(xcb_window_t window)
    {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t pidAtom_;
};

// Returns the number after "VmRSS:" in the process's status file (strtol skips the blanks), in kB.
// It gives 0 if the file or the line is missing.
long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The child's stdout and stderr go to /dev/null, and the start time is taken right before the
// spawn. The child is always sent SIGTERM and reaped, even after a timeout, before the error is
// thrown. So the next run starts with no leftover window.
Sample run(Display& display, const std::string& program, int settleMilliseconds)
{
    display.drain();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(program + ": " + std::strerror(spawned));
    const bool mapped = display.waitForMap(pid, start + std::chrono::seconds(60));
    const Clock::time_point shown = Clock::now();
    Sample sample;
    if (mapped) {
        sample.milliseconds = std::chrono::duration<double, std::milli>(shown - start).count();
        // The first paint and what the program does right after its window appears.
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMilliseconds));
        sample.residentKiB = residentKiB(pid);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!mapped)
        throw std::runtime_error(program + ": no window mapped within 60 s");
    return sample;
}

// Takes a copy and sorts it. For an even count it averages the two middle values: {10, 20, 30, 40}
// gives 25. main never passes an empty vector, because runs is at least 1.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printRaw(const char* label, const std::vector<Sample>& samples)
{
    std::printf("raw %s ms:", label);
    for (const Sample& sample : samples)
        std::printf(" %.0f", sample.milliseconds);
    std::printf("\nraw %s RSS KiB:", label);
    for (const Sample& sample : samples)
        std::printf(" %ld", sample.residentKiB);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    int settle = 300;
    int option = 0;
    // -n is clamped to at least 1 and -s to at least 0. A value atoi cannot read becomes 0, so "-n
    // x" gives one run. An unknown option exits with status 2.
    while ((option = getopt(argc, argv, "n:s:")) != -1) {
        if (option == 'n')
            runs = std::max(1, std::atoi(optarg));
        else if (option == 's')
            settle = std::max(0, std::atoi(optarg));
        else
            return 2;
    }
    if (argc - optind != 2) {
        std::fprintf(stderr, "usage: %s [-n RUNS] [-s SETTLE_MS] PROGRAM BASELINE\n", argv[0]);
        return 2;
    }
    const std::string program = argv[optind];
    const std::string baseline = argv[optind + 1];
    try {
        Display display;
        // Warm the file cache and the font caches of both.
        run(display, baseline, settle);
        run(display, program, settle);
        std::vector<Sample> ours;
        std::vector<Sample> base;
        // In turns, and each second round the other one first, so that a
        // change of machine load hits both alike.
        for (int i = 0; i < runs; ++i) {
            if (i % 2 == 0) {
                base.push_back(run(display, baseline, settle));
                ours.push_back(run(display, program, settle));
            } else {
                ours.push_back(run(display, program, settle));
                base.push_back(run(display, baseline, settle));
            }
        }
        auto times = [](const std::vector<Sample>& samples) {
            std::vector<double> values;
            for (const Sample& sample : samples)
                values.push_back(sample.milliseconds);
            return values;
        };
        auto memory = [](const std::vector<Sample>& samples) {
            std::vector<double> values;
            for (const Sample& sample : samples)
                values.push_back(static_cast<double>(sample.residentKiB));
            return values;
        };
        const double oursTime = median(times(ours));
        const double baseTime = median(times(base));
        const double oursMemory = median(memory(ours));
        const double baseMemory = median(memory(base));
        // The zeros stay if getloadavg fails or fills fewer than three values.
        double load[3] = {};
        getloadavg(load, 3);
        std::printf("%d runs each, in turns; %u CPUs; load average at the end %.2f %.2f %.2f\n", runs,
                    std::thread::hardware_concurrency(), load[0], load[1], load[2]);
        // A ratio above 1 means the program is slower than the baseline: 450 ms against 300 ms
        // prints 1.500.
        std::printf("start-up to window mapped: %.1f ms vs %.1f ms, ratio %.3f\n", oursTime, baseTime,
                    oursTime / baseTime);
        // The KiB medians are divided by 1024 to print MiB; the ratio is the same either way.
        std::printf("resident memory %d ms later: %.1f MiB vs %.1f MiB, ratio %.3f\n", settle,
                    oursMemory / 1024, baseMemory / 1024, oursMemory / baseMemory);
        printRaw("program", ours);
        printRaw("baseline", base);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup-ratio: %s\n", error.what());
        return 1;
    }
    return 0;
}
