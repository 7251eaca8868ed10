// Posts requests to a channel from a process of its own: channel-peer PATH NAME FIRST COUNT
// sends COUNT requests NAME(FIRST + i, i) and ends; exit code 1 when one could not be sent.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/device/ProcessChannel.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: channel-peer PATH NAME FIRST COUNT\n");
        return 2;
    }
    long long first = std::atoll(argv[3]);
    int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) {
        if (auto error = device::SendToChannel(argv[1], {argv[2], first + i, i})) {
            std::fprintf(stderr, "channel-peer: %s\n", error->text.c_str());
            return 1;
        }
    }
    return 0;
}
