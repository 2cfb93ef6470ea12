// The tamarind executable: "tamarind bench [depth]" runs the bench; any other
// arguments are ignored and the engine talks the protocol on its standard streams.
#include <cstring>

#include "protocol/startup.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) return protocol::runBenchCommand(argc >= 3 ? argv[2] : nullptr);
    return protocol::runEngine();
}
