/*
 * Turns a run record into a pasteable text and back. Encoding joins a version byte, the
 * range-coded record and a check value, then wraps the bytes in base 64; decoding unwraps them and
 * tests the check and the version before it reads the record. The field functions are templates
 * over a Writer or a Reader, so their order of calls is itself the format. Both directions must
 * use the same models in the same sequence, or everything after the first difference reads as
 * something else.
 */
#include "state/run_code.hpp"

#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/io/base64_url.hpp"
#include "platform/io/crc32.hpp"
#include "platform/io/range_coder.hpp"

namespace tolvaro {

namespace {

// Strings that come up in nearly every run cost a small number instead of their letters. The
// lists belong to the format: only ever append to them.
constexpr std::array<std::string_view, 4> kKnownTargets = {"TouchArea", "textStart", "ExtraLive",
                                                           "videoCoins"};
// A string is written as its position plus one, so "music/character_glam" costs the number 3.
// Inserting or reordering would make existing codes name another character.
constexpr std::array<std::string_view, 17> kKnownCharacters = {"misc/character_cool",
                                                               "music/character_heavymetal",
                                                               "music/character_glam",
                                                               "music/character_country",
                                                               "music/character_punk",
                                                               "music/character_grunge",
                                                               "monsters/character_grimreeper",
                                                               "monsters/character_vampiregirl",
                                                               "misc/character_astronaut",
                                                               "misc/character_ninja",
                                                               "misc/character_pirate",
                                                               "misc/character_robot",
                                                               "monsters/character_zombie",
                                                               "Head",
                                                               "Head Cool",
                                                               "Head Hat",
                                                               "Head Zelda"};

// These limits are tested on reading before a list or string is sized, so a wrong number cannot
// demand a huge allocation.
constexpr std::size_t kMaxTargets = 64;
constexpr std::size_t kMaxStringLength = 256;
constexpr std::uint64_t kMaxFrame = 1ull << 40;
constexpr std::int64_t kMaxDay = 3000000;  // far past the year 9999
constexpr std::size_t kCheckBytes = 4;

// kDamaged means the text itself did not survive, while kNoRun means the check held but the
// contents break the format's rules.
const RunCodeError kDamaged("this run code is damaged: a letter is wrong, missing or extra");
const RunCodeError kNoRun("this run code does not hold a run of this game");

// Every model a code uses, fresh for each code: the encoder and the decoder learn alike.
struct Models {
    // Fields that share a model also share what it has learnt, so moving a field to another model
    // changes the format.
    NumberModel header, frame, hold, fly, answerGap, target, answer, count, text;
    // Slots 0 to 4 are the entry's flags, 5 tells whether shake values follow, and 6 marks a daily
    // run.
    std::array<BitModel, 8> flags{};
    // By the kind before: whether this one is the usual next, else which of the other four.
    struct KindModels {
        BitModel usual;
        std::array<BitModel, 3> other;
    };
    std::array<KindModels, 5> kind{};
    // One model for each inner node of an eight-level binary tree, nodes 1 to 255, stored at node
    // - 1.
    std::array<BitModel, 255> letter{};
    std::array<BitModel, 32> floatBits{};
};

// One description of the format for both directions: writing reads the fields, reading fills
// them; `ok` turns false on anything a code of ours never holds.
class Writer {
  public:
    // Lets the field functions drop reading-only code at compile time, so nothing is assigned back
    // into the record while writing.
    static constexpr bool kReading = false;
    void bit(BitModel& m, bool& v) { rc_.encodeBit(m, v); }
    void number(NumberModel& m, std::uint64_t& v) { rc_.encodeNumber(m, v); }
    // The limits bind the reader alone; a record to be written has to lie within them already.
    bool ok() const { return true; }
    void fail() {}
    std::string finish() { return rc_.finish(); }

  private:
    RangeEncoder rc_;
};

class Reader {
  public:
    static constexpr bool kReading = true;
    explicit Reader(std::string_view bytes) : rc_(bytes) {}
    void bit(BitModel& m, bool& v) { v = rc_.decodeBit(m); }
    void number(NumberModel& m, std::uint64_t& v) { v = rc_.decodeNumber(m); }
    // Running past the end of the bytes counts as failure too, so callers need only this one test.
    bool ok() const { return ok_ && !rc_.overran(); }
    void fail() { ok_ = false; }

  private:
    RangeDecoder rc_;
    bool ok_ = true;
};

// On failure the oversized value stays in v, so a caller that uses it as a size or an index must
// test ok() first.
template <class Io>
void unsignedField(Io& io, NumberModel& m, std::uint64_t& v, std::uint64_t max) {
    io.number(m, v);
    if (v > max) io.fail();
}

// Zigzag mapping keeps small magnitudes small whatever their sign: 0, -1, 1, -2 become 0, 1, 2, 3.
// Reading reverses it: 3 halves to 1, and its odd last bit flips all bits, which gives -2.
template <class Io>
void signedField(Io& io, NumberModel& m, int& v) {
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) << 1) ^
                      static_cast<std::uint64_t>(static_cast<std::uint32_t>(v >> 31));
    z &= 0xFFFFFFFFull;
    io.number(m, z);
    if constexpr (Io::kReading) {
        // The number model can yield more than 32 bits, which no int produces, so the cast below
        // must not cut them off silently.
        if (z > 0xFFFFFFFFull) {
            io.fail();
            return;
        }
        const auto u = static_cast<std::uint32_t>(z);
        v = static_cast<int>((u >> 1) ^ (0u - (u & 1)));
    }
}

// Thirty-two bits as they are, each in its own context.
template <class Io>
void wordField(Io& io, std::array<BitModel, 32>& m, std::uint32_t& word) {
    // Highest bit first, with the bit's position choosing its model. Reading sets or clears each
    // bit, so what the word held before does not matter.
    for (int i = 31; i >= 0; --i) {
        bool bit = ((word >> i) & 1) != 0;
        io.bit(m[static_cast<std::size_t>(i)], bit);
        if constexpr (Io::kReading) word = (word & ~(1u << i)) | (bit ? 1u << i : 0u);
    }
}

template <class Io>
void floatField(Io& io, std::array<BitModel, 32>& m, float& v) {
    // memcpy, not std::bit_cast: the browser build's library has no bit_cast.
    std::uint32_t raw = 0;
    std::memcpy(&raw, &v, sizeof raw);
    wordField(io, m, raw);
    if constexpr (Io::kReading) std::memcpy(&v, &raw, sizeof raw);
}

template <class Io, std::size_t N>
void stringField(Io& io, Models& m, std::string& s, const std::array<std::string_view, N>& known) {
    // 0: the letters follow; k: the k-th known string.
    std::uint64_t index = 0;
    // Only writing searches the list; when reading, the index comes from the code.
    if constexpr (!Io::kReading) {
        for (std::size_t i = 0; i < N; ++i)
            if (known[i] == s) index = i + 1;
    }
    unsignedField(io, m.header, index, N);
    if (!io.ok()) return;
    if (index > 0) {
        if constexpr (Io::kReading) s = std::string(known[index - 1]);
        return;
    }
    std::uint64_t length = s.size();
    unsignedField(io, m.text, length, kMaxStringLength);
    if (!io.ok()) return;
    // Sizes the string first, since the loop below stores its letters by position.
    if constexpr (Io::kReading) s.assign(length, '\0');
    for (std::size_t i = 0; i < length && io.ok(); ++i) {
        // Eight bits down a tree of models, the way LZMA codes a literal.
        unsigned node = 1;
        // When reading, this byte is still zero and each bit taken from it is replaced by the
        // decoded one.
        const auto byte = static_cast<unsigned char>(s[i]);
        for (int b = 7; b >= 0; --b) {
            bool bit = ((byte >> b) & 1) != 0;
            io.bit(m.letter[node - 1], bit);
            // The leading 1 marks the depth. For 'A' (65) the node runs 1, 2, 5, 10, 20, 40, 80,
            // 160 and ends at 321, whose low eight bits are 65 again.
            node = (node << 1) | (bit ? 1u : 0u);
        }
        if constexpr (Io::kReading) s[i] = static_cast<char>(node & 0xFF);
    }
}

// Codes the state the run started from. The order of both pointer lists is part of the format, and
// the six integers share one model with the other header numbers.
template <class Io>
void entryField(Io& io, Models& m, GeneralSnapshot& g) {
    std::array<bool*, 5> flags = {&g.GameOver, &g.StartingGame, &g.Shaking, &g.HoldToStart,
                                  &g.ExtraLive};
    for (std::size_t i = 0; i < flags.size(); ++i) io.bit(m.flags[i], *flags[i]);
    for (int* v : {&g.HighScore, &g.LastScore, &g.CurrentCoinsCollected, &g.TotalCoinsCollected,
                   &g.Lives, &g.CurrentDistance})
        signedField(io, m.header, *v);
    stringField(io, m, g.ActualCharacter, kKnownCharacters);
    stringField(io, m, g.CharacterDaemon, kKnownCharacters);
    // The shake's state is nearly always all zero between runs.
    std::array<float*, 8> shake = {&g.ShakeIntensity, &g.OriginalPos.x, &g.OriginalPos.y,
                                   &g.OriginalPos.z,  &g.OriginalRot.x, &g.OriginalRot.y,
                                   &g.OriginalRot.z,  &g.OriginalRot.w};
    bool any = false;
    // One flag replaces 256 bits when all eight values are zero. Reading then leaves the default
    // snapshot's zeros in place; a negative zero compares equal to zero and comes back as plain
    // zero.
    for (float* f : shake) any = any || *f != 0.0f;
    io.bit(m.flags[5], any);
    if (any)
        for (float* f : shake) floatField(io, m.floatBits, *f);
}

// Both directions call this with the kind before, so changing a prediction changes the meaning of
// existing codes.
SessionEvent::Kind expectedAfter(SessionEvent::Kind previous) {
    using Kind = SessionEvent::Kind;
    switch (previous) {
        case Kind::Press:
            return Kind::Release;
        case Kind::Pause:
            return Kind::Resume;
        default:
            return Kind::Press;
    }
}

// Codes the events as kind, frames since the event before, and a payload for presses and answers.
// Events must be in frame order, because a step backwards would wrap to a huge unsigned gap.
template <class Io>
void eventsField(Io& io, Models& m, SceneSession::Recording& s) {
    using Kind = SessionEvent::Kind;
    std::uint64_t count = s.events.size();
    unsignedField(io, m.count, count, SceneSession::kMaxEvents);
    if (!io.ok()) return;
    if constexpr (Io::kReading) s.events.resize(count);
    std::int64_t frame = 0;
    // Starting as if after a release makes a press the usual first event.
    Kind previous = Kind::Release;
    for (SessionEvent& e : s.events) {
        if (!io.ok()) return;
        // The kind: mostly the press after a release and the release after a press (and the
        // going on after a pause); else one of the other four, two bits down a tree.
        const Kind expected = expectedAfter(previous);
        auto& kindModels = m.kind[static_cast<std::size_t>(previous)];
        bool usual = e.kind == expected;
        io.bit(kindModels.usual, usual);
        if (usual) {
            if constexpr (Io::kReading) e.kind = expected;
        } else {
            // The other kinds in their order, without the expected one.
            std::size_t index = static_cast<std::size_t>(e.kind);
            // Closing the hole left by the expected kind fits the other four into two bits. If the
            // expected kind is number 1, kind 3 is written as 2, and reading raises it to 3 again.
            if (index > static_cast<std::size_t>(expected)) --index;
            bool high = (index & 2) != 0, low = (index & 1) != 0;
            io.bit(kindModels.other[0], high);
            // The low bit's model depends on the high bit, so each half of the tree learns on its
            // own.
            io.bit(kindModels.other[high ? 2 : 1], low);
            if constexpr (Io::kReading) {
                index = (high ? 2u : 0u) + (low ? 1u : 0u);
                if (index >= static_cast<std::size_t>(expected)) ++index;
                if (index > static_cast<std::size_t>(Kind::Resume)) {
                    io.fail();
                    return;
                }
                e.kind = static_cast<Kind>(index);
            }
        }
        // How long since the last event, in a model of its own for each kind: holds and
        // flights each have their usual lengths.
        std::uint64_t gap = static_cast<std::uint64_t>(e.frame - frame);
        // Chosen by the kind just coded, which is why the kind has to come before the gap.
        NumberModel& gaps = e.kind == Kind::Release ? m.hold
                            : e.kind == Kind::Press ? m.fly
                                                    : m.answerGap;
        unsignedField(io, gaps, gap, kMaxFrame);
        if constexpr (Io::kReading) e.frame = frame + static_cast<std::int64_t>(gap);
        frame = e.frame;
        // Gaps within the limit can still add up to more than it, so the running frame is tested
        // as well.
        if (static_cast<std::uint64_t>(frame) > kMaxFrame) io.fail();
        if (e.kind == Kind::Press) {
            std::uint64_t target = static_cast<std::uint64_t>(e.target);
            // The target is an index into the list read earlier: with three targets the largest is
            // 2. A press without any targets is refused just below.
            unsignedField(io, m.target, target, s.targets.empty() ? 0 : s.targets.size() - 1);
            if (s.targets.empty()) io.fail();
            if constexpr (Io::kReading) e.target = static_cast<int>(target);
        } else if (e.kind == Kind::Answer) {
            std::uint64_t value = static_cast<std::uint64_t>(e.value);
            unsignedField(io, m.answer, value, 255);
            if constexpr (Io::kReading) e.value = static_cast<int>(value);
        }
        previous = e.kind;
    }
}

// Borrows the models of the floats' bits, so the seed influences how later floats are coded.
template <class Io>
void seedField(Io& io, std::array<BitModel, 32>& m, std::uint64_t& seed) {
    // Seeds are as good as random: their 64 bits as they are.
    auto high = static_cast<std::uint32_t>(seed >> 32), low = static_cast<std::uint32_t>(seed);
    wordField(io, m, high);
    wordField(io, m, low);
    if constexpr (Io::kReading) seed = (static_cast<std::uint64_t>(high) << 32) | low;
}

// The whole format in order. The targets must precede the events, whose presses are checked
// against the number of targets.
template <class Io>
void recordField(Io& io, Models& m, RunRecord& r) {
    seedField(io, m.floatBits, r.session.seed);
    bool daily = r.day.has_value();
    io.bit(m.flags[6], daily);
    if (daily) {
        // When reading, the flag may be set while the day is still empty; value_or gives the
        // decoder a harmless start that it then replaces.
        std::uint64_t day = static_cast<std::uint64_t>(r.day.value_or(0));
        unsignedField(io, m.header, day, kMaxDay);
        r.day = static_cast<std::int64_t>(day);
    }
    signedField(io, m.header, r.distance);
    std::uint64_t start = static_cast<std::uint64_t>(r.start);
    // The end travels as a length, so a decoded run cannot end before it starts.
    std::uint64_t length = static_cast<std::uint64_t>(r.end - r.start);
    unsignedField(io, m.frame, start, kMaxFrame);
    unsignedField(io, m.frame, length, kMaxFrame);
    if constexpr (Io::kReading) {
        r.start = static_cast<std::int64_t>(start);
        r.end = r.start + static_cast<std::int64_t>(length);
    }
    entryField(io, m, r.entry);
    std::uint64_t targets = r.session.targets.size();
    unsignedField(io, m.count, targets, kMaxTargets);
    if (!io.ok()) return;
    if constexpr (Io::kReading) r.session.targets.resize(targets);
    for (std::string& t : r.session.targets) stringField(io, m, t, kKnownTargets);
    eventsField(io, m, r.session);
    // Events come in frame order, so testing the last one covers them all.
    if (!r.session.events.empty() && r.session.events.back().frame > r.end) io.fail();
}

// Appends the check lowest byte first, independent of the machine's byte order: 0x11223344 becomes
// 44 33 22 11.
void putCheck(std::string& bytes) {
    const std::uint32_t c = crc32(bytes);
    for (std::size_t i = 0; i < kCheckBytes; ++i) bytes.push_back(static_cast<char>(c >> (8 * i)));
}

// Needs at least kCheckBytes bytes, or the subtraction below wraps; decode tests the size before
// calling.
bool checkHolds(std::string_view bytes) {
    const std::string_view body = bytes.substr(0, bytes.size() - kCheckBytes);
    const std::uint32_t c = crc32(body);
    // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would turn
    // negative and never match.
    for (std::size_t i = 0; i < kCheckBytes; ++i)
        if (static_cast<unsigned char>(bytes[body.size() + i]) != ((c >> (8 * i)) & 0xFF))
            return false;
    return true;
}

}  // namespace

std::string RunCode::encode(const RunRecord& record) {
    auto models = std::make_unique<Models>();
    // The shared field functions take changeable references for the reader's sake, so writing
    // works on a copy.
    RunRecord copy = record;
    Writer writer;
    recordField(writer, *models, copy);
    // The version stays outside the range coder, so it can be read without knowing the format that
    // follows, yet the check added afterwards covers it.
    std::string bytes(1, static_cast<char>(kVersion));
    bytes += writer.finish();
    putCheck(bytes);
    return Base64Url::encode(bytes);
}

RunRecord RunCode::decode(std::string_view code) {
    if (code.empty()) throw RunCodeError("there is no run code to watch");
    if (code.size() > kMaxTextLength)
        throw RunCodeError("this text is far too long for a run code");
    for (char c : code) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!letter) {
            // Spaces, control characters and the bytes of non-ASCII letters are not quoted back,
            // since a single byte of a longer character would garble the message.
            const bool printable = c > ' ' && c < 127;
            throw RunCodeError(printable
                                   ? std::string("this is no run code: '") + c +
                                         "' is not one of its letters"
                                   : "this is no run code: it holds a letter codes never hold");
        }
    }
    const std::optional<std::string> bytes = Base64Url::decode(code);
    // The order of these tests matters: the size must be known before checkHolds may cut off the
    // last four bytes.
    if (!bytes || bytes->size() < 1 + kCheckBytes + 5 || !checkHolds(*bytes)) throw kDamaged;
    // Read only after the check holds, so a mistyped letter is reported as damage and not as
    // another version. With kVersion at 2, a 3 is newer, a 1 older and a 0 no run at all.
    const int version = static_cast<unsigned char>((*bytes)[0]);
    if (version > kVersion)
        throw RunCodeError(
            "this run code comes from a newer version of the game: update to watch it");
    if (version < kFirstVersion) throw kNoRun;
    if (version < kVersion)
        throw RunCodeError(
            "this run code comes from an older version of the game, whose runs this one does not "
            "play");
    auto models = std::make_unique<Models>();
    // Drops the version in front and the check behind: of 20 bytes the reader sees 15. Keep bytes
    // alive while reading, as this is a view into it.
    Reader reader(std::string_view(*bytes).substr(1, bytes->size() - 1 - kCheckBytes));
    RunRecord record;
    recordField(reader, *models, record);
    // The field functions may stop halfway, so the record counts only once this test has passed.
    if (!reader.ok()) throw kNoRun;
    return record;
}

std::string RunCode::extract(std::string_view pasted) {
    std::string_view text = pasted;
    if (const auto at = text.find("run="); at != std::string_view::npos) {
        // "run=" counts only at the start or after '?' or '&'. From "x?run=AB C&y=1" the part up
        // to the '&' is kept, and dropping the blank leaves "ABC".
        const bool parameter = at == 0 || text[at - 1] == '?' || text[at - 1] == '&';
        if (parameter) {
            text = text.substr(at + 4);
            text = text.substr(0, text.find_first_of("&#"));
        }
    }
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out.push_back(c);
    return out;
}

}  // namespace tolvaro
