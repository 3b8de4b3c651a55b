/*
 * Turns the text of an input script into events, frame times and view sizes keyed by frame number,
 * and writes such data back as text. Parsing checks each line and passes what it accepts to the
 * same add methods a recorder can call, which keep the last frame up to date. Playback then asks
 * for one frame at a time. The first line that cannot be read ends parsing with an
 * InputScriptError, so no half-read script is returned.
 */
#include "platform/input/input_script.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/io/regular_file.hpp"

namespace tolvaro {

namespace {

[[noreturn]] void bad(int line, const std::string& why) {
    throw InputScriptError("input script line " + std::to_string(line) + ": " + why);
}

// Accepts the text only if strtod used all of it, so "1.5x" fails. The empty string needs its own
// test, because strtod would stop at its terminator and look successful with 0. The output is
// written only on success.
bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // Beyond this no screen or frame time is meant, and a double outside float's range has no
    // float at all.
    if (!end || *end != '\0' || !std::isfinite(d) || std::fabs(d) > 1.0e6) return false;
    out = static_cast<float>(d);
    return true;
}

// Digits only, so signs and blanks fail. Twelve digits always fit in 64 bits, so stoll cannot
// throw and adding 1 for a release frame cannot overflow. The view sizes are read with it as well.
bool parseFrame(const std::string& s, std::int64_t& out) {
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoll(s);
    return out >= 1;
}

struct KeyName {
    const char* name;
    InputEvent::Type type;
};
// The commands a script presses by name; "action" is the key that presses (space, enter, A).
constexpr KeyName kKeys[] = {
    {"back", InputEvent::Type::Back},         {"pause", InputEvent::Type::Pause},
    {"suspend", InputEvent::Type::Suspend},   {"mute", InputEvent::Type::Mute},
    {"up", InputEvent::Type::NavigateUp},     {"down", InputEvent::Type::NavigateDown},
    {"left", InputEvent::Type::NavigateLeft}, {"right", InputEvent::Type::NavigateRight},
    {"quit", InputEvent::Type::Quit},
};

// The reverse lookup for serialize(); null means the type has no name in the table.
const char* keyNameOf(InputEvent::Type type) {
    for (const KeyName& k : kKeys)
        if (k.type == type) return k.name;
    return nullptr;
}

// Nineteen digits at most, because 9999999999999999999 is still below 2^64 and stoull cannot
// overflow. Unlike a frame number, 0 is allowed.
bool parseSeed(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoull(s);
    return true;
}

// Nine significant digits are enough for any float to read back as the same value; 0.1f becomes
// 0.100000001.
std::string formatFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

InputScript InputScript::parse(const std::string& text) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Files with Windows line ends leave a carriage return here. Splitting into words would
        // drop it, but a click's name is cut from the raw line and would keep it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Words are never empty, so looking at the first character is valid. A '#' further along a
        // line does not start a comment.
        if (w.empty() || w[0][0] == '#') continue;
        // The seed line has no frame and may stand anywhere; the last one wins.
        if (w[0] == "seed") {
            std::uint64_t seed = 0;
            if (w.size() != 2 || !parseSeed(w[1], seed)) bad(number, "expected 'seed <N>'");
            script.seed_ = seed;
            continue;
        }
        std::int64_t frame = 0;
        if (!parseFrame(w[0], frame))
            bad(number, "expected a frame number (1 or more), found '" + w[0] + "'");
        if (w.size() < 2)
            bad(number,
                "expected 'down', 'up', 'click', 'key', 'keydown', 'keyup', 'view' or 'dt' after"
                " the frame");
        const std::string& verb = w[1];
        if (verb == "down") {
            float x = 0, y = 0;
            if (w.size() != 4 || !parseFloat(w[2], x) || !parseFloat(w[3], y))
                bad(number, "expected '<frame> down <x> <y>'");
            if (x < 0 || x > 1 || y < 0 || y > 1) bad(number, "x and y must lie from 0 to 1");
            script.add(frame, {InputEvent::Type::PointerDown, {x, y}, {}});
        } else if (verb == "up") {
            if (w.size() != 2) bad(number, "expected '<frame> up'");
            script.add(frame, {InputEvent::Type::PointerUp, {}, {}});
        } else if (verb == "click") {
            if (w.size() < 3) bad(number, "expected '<frame> click <name>'");
            // Names may hold blanks ("Main Camera"): take the rest of the line.
            const std::size_t at = line.find("click") + 5;
            // The frame is all digits, so the first "click" in the line is the verb, and 5 is its
            // length. From "12 click Main Camera" this takes " Main Camera", and the trimming
            // below leaves "Main Camera". Blanks inside the name stay as written.
            std::string name = line.substr(at);
            name.erase(0, name.find_first_not_of(" \t"));
            name.erase(name.find_last_not_of(" \t") + 1);
            script.add(frame, {InputEvent::Type::ClickObject, {}, name});
            // The release goes on the next frame, so the press lasts one frame and lastFrame()
            // covers the release too.
            script.add(frame + 1, {InputEvent::Type::PointerUp, {}, {}});
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            if (w.size() != 3) bad(number, "expected '<frame> " + verb + " <key>'");
            const std::string& key = w[2];
            if (key == "action") {
                // "key" gives both halves, the release one frame later; "keydown" gives only the
                // press and "keyup" only the release, on its own frame.
                if (verb != "keyup") script.add(frame, {InputEvent::Type::ActionDown, {}, {}});
                if (verb != "keydown")
                    script.add(verb == "key" ? frame + 1 : frame,
                               {InputEvent::Type::ActionUp, {}, {}});
            } else {
                const KeyName* found = nullptr;
                for (const KeyName& k : kKeys)
                    if (key == k.name) found = &k;
                if (!found)
                    bad(number, "unknown key '" + key +
                                    "' (expected action, back, pause, suspend, mute, up, down, "
                                    "left, right or quit)");
                // The other keys are single events without a release, so holding them has no
                // meaning.
                if (verb != "key")
                    bad(number, "only 'action' is held: use '<frame> key " + key + "'");
                script.add(frame, {found->type, {}, {}});
            }
        } else if (verb == "view") {
            // The shape is tested by cross-multiplying whole numbers, which avoids rounding at the
            // limits. At height 288 the width may run from 384 (384 * 3 = 288 * 4) to 512 (512 * 9
            // = 288 * 16), both included. These limits also keep the later casts to int in range.
            std::int64_t width = 0, height = 0;
            // Within the heights and shapes a picture can have.
            if (w.size() != 4 || !parseFrame(w[2], width) || !parseFrame(w[3], height) ||
                height < 288 || height > 336 || width * 3 < height * 4 || width * 9 > height * 16)
                bad(number,
                    "expected '<frame> view <width> <height>': 288 to 336 high, 4:3 to 16:9");
            script.addView(frame, static_cast<int>(width), static_cast<int>(height));
        } else if (verb == "dt") {
            float dt = 0;
            if (w.size() != 3 || !parseFloat(w[2], dt) || dt <= 0 || dt > 1)
                bad(number, "expected '<frame> dt <seconds>' with 0 < seconds <= 1");
            script.addFrameTime(frame, dt);
        } else {
            bad(number, "unknown event '" + verb +
                            "' (expected down, up, click, key, keydown, keyup, view or dt)");
        }
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::string text;
    std::string error;
    switch (RegularFile::read(path, kMaxFileBytes, text, error)) {
        case RegularFile::Status::Read:
            break;
        case RegularFile::Status::Missing:
            throw InputScriptError("cannot read input script " + path + ": no such file");
        case RegularFile::Status::Refused:
            throw InputScriptError("cannot read input script " + path + ": " + error);
    }
    // Parse errors know only the line number, so the path is put in front here.
    try {
        return parse(text);
    } catch (const InputScriptError& e) {
        throw InputScriptError(path + ": " + e.what());
    }
}

// Returns a reference, so a frame without events needs an empty list that outlives the call.
const std::vector<InputEvent>& InputScript::eventsAt(std::int64_t frame) const {
    static const std::vector<InputEvent> none;
    auto it = events_.find(frame);
    return it == events_.end() ? none : it->second;
}

// Leaves the output untouched when the frame has no time of its own.
bool InputScript::frameTime(std::int64_t frame, float& seconds) const {
    auto it = frameTimes_.find(frame);
    if (it == frameTimes_.end()) return false;
    seconds = it->second;
    return true;
}

// Events of one frame pile up in the order added, whereas a second view or frame time for a frame
// replaces the first. The range checks are in parse(), not here.
void InputScript::add(std::int64_t frame, const InputEvent& event) {
    events_[frame].push_back(event);
    if (frame > lastFrame_) lastFrame_ = frame;
}

bool InputScript::viewAt(std::int64_t frame, int& width, int& height) const {
    auto it = views_.find(frame);
    if (it == views_.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

void InputScript::addView(std::int64_t frame, int width, int height) {
    views_[frame] = {width, height};
    if (frame > lastFrame_) lastFrame_ = frame;
}

void InputScript::addFrameTime(std::int64_t frame, float seconds) {
    frameTimes_[frame] = seconds;
    if (frame > lastFrame_) lastFrame_ = frame;
}

// Writes frames in ascending order, and within a frame the view, then the frame time, then the
// events in stored order. Comments and blank lines of a parsed script are not stored, so they do
// not come back.
std::string InputScript::serialize() const {
    std::ostringstream out;
    if (seed_) out << "seed " << *seed_ << "\n";
    // Serves as a sorted set of the frames found in any of the three maps; the values carry
    // nothing.
    std::map<std::int64_t, bool> frames;
    for (const auto& [f, e] : events_) frames[f] = true;
    for (const auto& [f, t] : frameTimes_) frames[f] = true;
    for (const auto& [f, v] : views_) frames[f] = true;
    for (const auto& [frame, unused] : frames) {
        (void)unused;
        if (auto v = views_.find(frame); v != views_.end())
            out << frame << " view " << v->second.first << " " << v->second.second << "\n";
        if (auto t = frameTimes_.find(frame); t != frameTimes_.end())
            out << frame << " dt " << formatFloat(t->second) << "\n";
        if (auto e = events_.find(frame); e != events_.end()) {
            for (const auto& ev : e->second) {
                switch (ev.type) {
                    case InputEvent::Type::PointerDown:
                        out << frame << " down " << formatFloat(ev.position.x) << " "
                            << formatFloat(ev.position.y) << "\n";
                        break;
                    case InputEvent::Type::PointerUp:
                        out << frame << " up\n";
                        break;
                    // Press and release are written separately, so a hold of any length keeps its
                    // frames; "key action" would add a release of its own on the next frame.
                    case InputEvent::Type::ActionDown:
                        out << frame << " keydown action\n";
                        break;
                    case InputEvent::Type::ActionUp:
                        out << frame << " keyup action\n";
                        break;
                    case InputEvent::Type::ClickObject:
                        out << frame << " click " << ev.objectName << "\n";
                        break;
                    // The remaining types are written by key name, such as "40 key left"; a type
                    // without one gives no line.
                    default:
                        if (const char* key = keyNameOf(ev.type))
                            out << frame << " key " << key << "\n";
                        break;
                }
            }
        }
    }
    return out.str();
}

}  // namespace tolvaro
