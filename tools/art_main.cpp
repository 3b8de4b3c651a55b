// tolvaro_art: paints every texture of the game into an assets folder.
//   tolvaro_art OUT_DIR FRAGMENT_FILE       textures + the textures part of the manifest
//   tolvaro_art --sheet SHEET_DIR           review contact sheets only
//   tolvaro_art --icons ICON_DIR            the desktop's icons: NxN.png and tolvaro.svg

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/background_art.hpp"
#include "tools/character_art.hpp"
#include "tools/contact_sheet.hpp"
#include "tools/font_art.hpp"
#include "tools/icon_art.hpp"
#include "tools/sprite_art.hpp"
#include "tools/texture_sink.hpp"
#include "tools/ui_art.hpp"

using namespace tolvaro::art;

namespace {

void paintAll(TextureSink& sink) {
    CharacterArt::paint(sink);
    SpriteArt::paint(sink);
    UiArt::paint(sink);
    BackgroundArt::paint(sink);
    sink.add("fonts/pixel", FontArt::atlas(), {0.0, 1.0, "font", ""});
    sink.writeText("fonts/pixel.json", FontArt::metricsJson());
    sink.addDataFile("fonts/pixel.json");
    // The window's own icon; the desktop's sizes come from --icons.
    sink.add("icons/window", IconArt::atSize(64), {0.5, 0.5, "icon", ""});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--sheet") {
        TextureSink sink("");
        paintAll(sink);
        // Assembled standing figures, so each look can be judged as the title screen shows it.
        const std::vector<TextureSink::Entry> painted = sink.entries();
        for (const auto& e : painted)
            if (e.meta.kind == "atlas")
                sink.add("figure/" + e.path.substr(e.path.find('/') + 1),
                         CharacterArt::figurePreview(e.canvas), {0.5, 0.0, "preview", ""});
        const std::string dir = argv[2];
        bool ok = TextureSink::savePng(ContactSheet::build(sink.entries(), 1200, {"atlas", "font"}),
                                       dir + "/contact_sheet.png");
        ok = ok && TextureSink::savePng(ContactSheet::buildKind(sink.entries(), 1560, "atlas"),
                                        dir + "/contact_sheet_characters.png");
        return ok ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--icons") return IconArt::write(argv[2]) ? 0 : 1;
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: tolvaro_art OUT_DIR FRAGMENT_FILE | --sheet DIR | --icons DIR\n");
        return 2;
    }
    TextureSink sink(argv[1]);
    paintAll(sink);
    std::ofstream fragment(argv[2], std::ios::binary);
    fragment << sink.manifestFragment();
    return fragment ? 0 : 1;
}
