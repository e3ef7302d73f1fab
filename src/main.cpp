#include <csignal>

#include "shell/console.h"

int main() {
    // A reader that goes away must not end the program by a signal.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    tarn::runConsole();
    return 0;
}
