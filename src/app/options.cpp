/*
 * Turns the command line into an Options value in a single pass, then checks what depends on the
 * whole line. Each flag either sets a switch or takes the next argument through a small lambda
 * that moves the loop forward; numbers and name lists go through two helpers. Any mistake throws
 * UsageError, so a caller gets either complete options or none. Only the arguments are examined
 * here: files and folders are stored as given, without being opened.
 */
#include "app/options.hpp"

#include <sstream>

#include "state/calendar.hpp"

namespace tolvaro {

namespace {

// Empty names are dropped: "a,,b," gives "a" and "b", and "," gives nothing. Spaces are kept as
// part of a name.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream ss(list);
    for (std::string name; std::getline(ss, name, ',');)
        if (!name.empty()) out.push_back(name);
    return out;
}

std::int64_t parseCount(const std::string& flag, const std::string& text, std::int64_t min) {
    // At most 18 digits, so the largest value, 999999999999999999, fits in 64 bits and std::stoll
    // below cannot overflow. Leading zeros count towards the 18.
    if (text.empty() || text.size() > 18) throw UsageError(flag + " takes a whole number");
    // Digits only, so a sign, a space or a decimal point is refused: "-5" fails here and not at
    // the minimum check.
    for (char c : text)
        if (c < '0' || c > '9')
            throw UsageError(flag + " takes a whole number, not '" + text + "'");
    const std::int64_t n = std::stoll(text);
    if (n < min) throw UsageError(flag + " must be at least " + std::to_string(min));
    return n;
}

}  // namespace

std::string Options::usage() {
    return R"(Usage: tolvaro [options]

Plays Tolvaro in a window, or runs it headless for tests, bots and benchmarks.

  --scene NAME          first scene (default scene_intro; also Main, scene_unlock)
  --seed N              seed of the game's random source (default: a fresh one each
                        session, named in the log; --input's script may bring one)
  --data-dir DIR        folder for saved progress (default $XDG_DATA_HOME/tolvaro,
                        else ~/.local/share/tolvaro)
  --headless            no window and no audio device; every frame is exactly 1/60 s
                        (without it and without a display the program exits with 1)
  --frames N            stop after N frames (headless default: 600)
  --input FILE          replay input by frame: "<frame> down <x> <y>", "<frame> up",
                        "<frame> click <name>" (x, y from 0 to 1 across and up the
                        view), "<frame> key <key>" (action, back, pause, suspend,
                        mute, up, down, left, right, quit), "<frame> keydown action",
                        "<frame> keyup action"; "seed <N>" gives the run's seed
  --record FILE         write this run's input and seed as such a script
  --bot                 let the bot play
  --watch-run CODE      watch a shared run replay (its code, or a link with ?run=CODE);
                        nothing of your own progress changes
  --daily               start on the course of the day
  --date YYYY-MM-DD     the day taken for today (its course of the day, the records' dates)
  --dump FILE           at exit, write JSON: frame count, scene, the session record,
                        the saved preferences and the watched objects
  --watch NAMES         comma-separated object names or paths to report in the dump
  --watch-all NAMES     report every active object of each name, as a list
  --screenshot FILE     write a PNG of frame --screenshot-frame N (default 1)
  --screenshot-frame N
  --log FILE            write the log to FILE, started afresh (default:
                        $XDG_STATE_HOME/tolvaro/tolvaro.log, else
                        ~/.local/state/tolvaro/tolvaro.log; the one before is kept
                        as tolvaro.previous.log)
  --config FILE         settings laid over the committed defaults (config/default.json)
  --assets DIR          look for assets in DIR first (may be repeated); a DIR holding
                        config/default.json serves as the whole data folder when none is
                        installed beside the program
  --version             print the version and the commit it was built from
  --help                show this text and the data folder in use

Exit codes: 0 done, 1 failure, 2 bad arguments or input.
)";
}

// When an option is repeated, the last single value wins, while --watch, --watch-all and --assets
// add to their lists.
Options Options::parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the flag even after value() moves i on, so error messages name the flag
        // and not its value.
        const std::string& a = args[i];
        // Returns the argument after the flag and steps i onto it, so the loop does not read it as
        // an option. Call it once per value: a second call would take one argument more.
        auto value = [&]() -> const std::string& {
            // A following "--" word is taken for the next option, so "--scene --bot" is an error.
            // A single dash passes, and so does an empty argument.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--scene") {
            o.scene = value();
        } else if (a == "--seed") {
            // The minimum of 0 means the cast to unsigned cannot change the number.
            o.seed = static_cast<std::uint64_t>(parseCount(a, value(), 0));
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            // Left empty without the flag, so the default for headless runs can be told apart from
            // a number that was asked for.
            o.frames = parseCount(a, value(), 1);
        } else if (a == "--input") {
            o.inputFile = value();
        } else if (a == "--record") {
            o.recordFile = value();
        } else if (a == "--dump") {
            o.dumpFile = value();
        } else if (a == "--watch") {
            for (auto& n : splitNames(value())) o.watch.push_back(n);
        } else if (a == "--watch-all") {
            for (auto& n : splitNames(value())) o.watchAll.push_back(n);
        } else if (a == "--log") {
            o.logFile = value();
        } else if (a == "--config") {
            o.configFile = value();
        } else if (a == "--screenshot") {
            o.screenshotFile = value();
        } else if (a == "--screenshot-frame") {
            o.screenshotFrame = parseCount(a, value(), 1);
        } else if (a == "--assets") {
            o.assetDirs.push_back(value());
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--watch-run") {
            o.watchRun = value();
        } else if (a == "--daily") {
            o.daily = true;
        } else if (a == "--date") {
            o.date = value();
        } else if (a == "--help" || a == "-h") {
            // Only noted: parsing goes on, so a bad option after --help still throws.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            throw UsageError("unknown option '" + a + "' (see --help)");
        }
    }
    // The default is not empty, so this catches only an empty argument given to --scene.
    if (o.scene.empty()) throw UsageError("--scene needs a name");
    // Used only as a check: the day stays stored as text. It looks at the final value, so an
    // earlier --date that was replaced is not examined.
    if (o.date && !Calendar::parseIsoDate(*o.date))
        throw UsageError("--date takes a day written YYYY-MM-DD, not '" + *o.date + "'");
    // Checked after the loop so that the order of the options makes no difference.
    if (o.watchRun && (o.bot || o.inputFile || o.daily))
        throw UsageError(
            "--watch-run plays the shared run's own presses: it takes no --bot, --input or "
            "--daily");
    return o;
}

}  // namespace tolvaro
