// Any events from the kernel's uhid file, whole or cut short, into pelmark-sim's device: each is
// handled or refused, and whatever it sends back is a whole uhid event.

#include "FuzzInput.h"

#include "ModelBehaviour.h"
#include "UhidDevice.h"

#include <linux/uhid.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxEvents = 64;

// Reads what the device wrote, so its socket never fills; every message must be one whole event.
void Drain(int kernel)
{
    uhid_event event;
    ssize_t got;
    while ((got = ::recv(kernel, &event, sizeof event, MSG_DONTWAIT)) > 0)
        if (got != static_cast<ssize_t>(sizeof event))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A packet socket keeps each write one message, as the uhid file keeps each event whole.
    int sides[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sides) != 0)
        return 0;
    const int kernel = sides[1];
    int stop[2];
    if (::pipe(stop) != 0) {
        ::close(sides[0]);
        ::close(kernel);
        return 0;
    }
    // Stop at once: each Run handles one waiting event and returns.
    const char byte = 0;
    if (::write(stop[1], &byte, 1) != 1)
        std::abort();

    FuzzInput input(data, size);
    sim::uhid::ModelBehaviour behaviour(sim::DeviceScript{});
    {
        sim::uhid::UhidDevice device(behaviour);
        std::string error;
        if (device.Create(sides[0], error)) {
            for (int i = 0; i < kMaxEvents && !input.Empty(); ++i) {
                Drain(kernel);
                uhid_event event{};
                event.type = input.Byte() % (UHID_SET_REPORT_REPLY + 2);
                const auto body = input.Bytes(input.Word() % (sizeof event.u + 1));
                std::memcpy(&event.u, body.data(), body.size());
                // The event as written may also be cut short.
                const std::size_t length = input.Byte() == 0 ? sizeof event.type + body.size() : sizeof event;
                if (::send(kernel, &event, length, MSG_DONTWAIT) < 0)
                    break;
                if (!device.Run(stop[0], error))
                    break;
            }
        }
        Drain(kernel);
    }  // the device closes its side
    ::close(kernel);
    ::close(stop[0]);
    ::close(stop[1]);
    return 0;
}
