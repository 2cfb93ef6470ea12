// The tamarind executable: "--help" and "--version" inform and exit, an unknown flag
// is refused with status 2, "tamarind bench [depth]" runs the bench (a depth it
// cannot take is refused the same way), "tamarind epd FILE ..." a test suite; any
// other arguments are ignored and the engine talks the protocol on its standard
// streams.
#include <cstdio>
#include <cstring>

#include "protocol/epd.h"
#include "protocol/startup.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) return protocol::runBenchCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "epd") == 0) return protocol::runEpdCommand(argc - 2, argv + 2);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            protocol::printUsage(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            protocol::printVersion();
            return 0;
        }
        // A flag we do not know must not start a session that waits for input.
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "tamarind: unknown option %s\n", argv[i]);
            protocol::printUsage(stderr);
            return 2;
        }
    }
    return protocol::runEngine();
}
