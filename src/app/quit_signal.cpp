/*
 * The handler only sets a flag, a type the language allows it to write, and received() reads it
 * later from normal code.
 */
#include "app/quit_signal.hpp"

#include <SDL2/SDL.h>

#include <csignal>
#include <initializer_list>

namespace tolvaro {

namespace {
volatile std::sig_atomic_t gReceived = 0;

extern "C" void onQuitSignal(int) {
    gReceived = 1;
}
}  // namespace

void QuitSignal::install() {
    // SDL reads this hint as it starts, so install() must come before SDL is initialised.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, onQuitSignal);
}

bool QuitSignal::received() {
    return gReceived != 0;
}

}  // namespace tolvaro
