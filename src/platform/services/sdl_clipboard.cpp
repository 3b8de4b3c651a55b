/*
 * Copies text to the system clipboard through SDL, turning its zero-for-success into true.
 */
#include "platform/services/sdl_clipboard.hpp"

#include <SDL2/SDL.h>

namespace tolvaro {

bool SdlClipboard::setText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace tolvaro
