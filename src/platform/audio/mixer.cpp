/*
 * Keeps a fixed pool of voices and mixes them into stereo, or moves them on without sound. A voice
 * goes from Free to Playing in play(), to Finished when render() or advance() carries a one-shot
 * past its last sample, and back to Free in releaseFinished(); stop() and stopAll() jump straight
 * to Free. A Playing voice holds a non-empty clip and a position below that clip's length, and the
 * mixing code indexes samples relying on both. Calls that take an id do nothing once that voice is
 * no longer Playing.
 */
#include "platform/audio/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolvaro {

namespace {

// Ids carry the slot in their low bits, so a lookup is one index and one compare.
constexpr int kSlotBits = 8;
constexpr int kMaxVoices = 1 << kSlotBits;
// Maps 16-bit samples to floats: -32768 becomes -1, 16384 becomes 0.5.
constexpr float kSampleScale = 1.0f / 32768.0f;

float sanitizedVolume(float volume) {
    // NaN falls to 0 here too: a bad volume must not poison the whole mix.
    return volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

// NaN fails the comparison and ends up at kMinPitch, so a step is always positive and finite.
float sanitizedPitch(float pitch) {
    return pitch > Mixer::kMinPitch ? std::min(pitch, Mixer::kMaxPitch) : Mixer::kMinPitch;
}

}  // namespace

Mixer::Mixer(int voices) : voices_(static_cast<std::size_t>(std::clamp(voices, 1, kMaxVoices))) {}

// A clip at 22050 Hz played at pitch 1.4 gives 1.4 * 22050 / 44100 = 0.7 source samples per output
// frame. A clip without a valid rate is read as if it had ours.
double Mixer::stepFor(const AudioClip& clip, float pitch) {
    const int rate = clip.sampleRate > 0 ? clip.sampleRate : kSampleRate;
    return static_cast<double>(pitch) * rate / kSampleRate;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    if (id == kNoVoice) return nullptr;
    // Id 1283 is serial 5 in slot 3: 1283 & 255 = 3. The modulo keeps the index inside a pool
    // smaller than 256 for any id passed in; the full compare below then rejects a wrong one.
    Voice& v = voices_[static_cast<std::size_t>(id & (kMaxVoices - 1)) % voices_.size()];
    return v.id == id && v.state == State::Playing ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

// A Finished slot is reused as readily as a Free one. Serials sit above the slot bits, so among
// playing voices the smallest id is the one started first. The pool has at least one voice, so
// `oldest` is set whenever the loop runs to its end.
Mixer::Voice& Mixer::takeSlot() {
    Voice* oldestOneShot = nullptr;
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        if (v.state != State::Playing) return v;
        if (!oldest || v.id < oldest->id) oldest = &v;
        if (!v.loop && (!oldestOneShot || v.id < oldestOneShot->id)) oldestOneShot = &v;
    }
    return oldestOneShot ? *oldestOneShot : *oldest;
}

VoiceId Mixer::play(AudioClipRef clip, float volume, float pitch, bool loop) {
    if (!clip || clip->samples.empty()) return kNoVoice;
    Voice& v = takeSlot();
    const auto slot = static_cast<VoiceId>(&v - voices_.data());
    v.clip = std::move(clip);
    // The serial is raised before use, so the smallest id is 256 and none equals kNoVoice. A voice
    // taken over gets a new id, which cuts off holders of the old one.
    v.id = (++serial_ << kSlotBits) | slot;
    v.position = 0;
    v.volume = sanitizedVolume(volume);
    v.pitch = sanitizedPitch(pitch);
    v.step = stepFor(*v.clip, v.pitch);
    v.loop = loop;
    v.held = false;
    v.state = State::Playing;
    return v.id;
}

void Mixer::stop(VoiceId id) {
    if (Voice* v = find(id)) {
        v->state = State::Free;
        v->clip.reset();
    }
}

void Mixer::stopAll() {
    for (Voice& v : voices_) {
        v.state = State::Free;
        v.clip.reset();
    }
}

bool Mixer::isPlaying(VoiceId id) const {
    return find(id) != nullptr;
}

void Mixer::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = sanitizedVolume(volume);
}

void Mixer::setPitch(VoiceId id, float pitch) {
    if (Voice* v = find(id)) {
        v->pitch = sanitizedPitch(pitch);
        // The position stays as it is, so the sound goes on from the same place at the new rate.
        v->step = stepFor(*v->clip, v->pitch);
    }
}

void Mixer::setMasterVolume(float volume) {
    master_ = sanitizedVolume(volume);
}

int Mixer::activeVoiceCount() const {
    return static_cast<int>(std::count_if(
        voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == State::Playing; }));
}

float Mixer::limit(float sample) {
    const float magnitude = std::fabs(sample);
    // Written as a negation so that NaN enters this branch too, where it fails the comparison with
    // itself and becomes silence.
    if (!(magnitude > kLimiterKnee)) return magnitude == magnitude ? sample : 0.0f;
    // tanh keeps the slope continuous at the knee and saturates at exactly 1.
    const float room = 1.0f - kLimiterKnee;
    // With the knee at 0.8, an input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
    const float bent = kLimiterKnee + room * std::tanh((magnitude - kLimiterKnee) / room);
    return std::copysign(std::min(bent, 1.0f), sample);
}

// Adds the voice to what `out` already holds, the same value left and right. At position 2.25 the
// value is sample 2 plus a quarter of the way to sample 3.
void Mixer::mixVoice(Voice& v, float* out, int frames) {
    const std::int16_t* samples = v.clip->samples.data();
    const std::size_t count = v.clip->samples.size();
    const double length = static_cast<double>(count);
    const float gain = v.volume * kSampleScale;
    double pos = v.position;
    for (int f = 0; f < frames; ++f) {
        const auto index = static_cast<std::size_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(index));
        const float a = samples[index];
        // Past the last sample a loop blends into its first one, to avoid a click at the seam; a
        // one-shot holds its last value.
        const float b = index + 1 < count ? samples[index + 1] : (v.loop ? samples[0] : a);
        const float value = (a + (b - a) * frac) * gain;
        out[2 * f] += value;
        out[2 * f + 1] += value;
        pos += v.step;
        if (pos >= length) {
            if (!v.loop) {
                v.state = State::Finished;
                break;
            }
            // One step can exceed a very short clip, so a single subtraction would not do:
            // position 25 in a clip of 10 samples becomes 5.
            pos = std::fmod(pos, length);
        }
    }
    v.position = pos;
}

void Mixer::render(float* stereoOut, int frames) {
    if (frames <= 0) return;
    std::memset(stereoOut, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    for (Voice& v : voices_)
        if (v.state == State::Playing && !v.held) mixVoice(v, stereoOut, frames);
    // The voices were mixed anyway, because mixing is what moves them on and finishes them.
    if (muted_) {
        std::memset(stereoOut, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
        return;
    }
    for (int i = 0; i < 2 * frames; ++i) stereoOut[i] = limit(stereoOut[i] * master_);
}

// Does in one step what render() does frame by frame. With 44100 samples and a step of 1, 60000
// frames take a loop from 0 to 15900 and finish a one-shot.
void Mixer::advance(std::int64_t frames) {
    if (frames <= 0) return;
    for (Voice& v : voices_) {
        if (v.state != State::Playing || v.held) continue;
        const double length = static_cast<double>(v.clip->samples.size());
        const double pos = v.position + v.step * static_cast<double>(frames);
        if (pos < length) {
            v.position = pos;
        } else if (v.loop) {
            v.position = std::fmod(pos, length);
        } else {
            v.position = length;
            v.state = State::Finished;
        }
    }
}

void Mixer::setHeld(bool held) {
    // Every flag is rewritten, so a second hold also catches voices started since the first. Held
    // voices stay Playing and still count as active.
    for (Voice& v : voices_) v.held = held && v.state == State::Playing;
}

void Mixer::releaseFinished() {
    for (Voice& v : voices_) {
        if (v.state == State::Finished) {
            v.state = State::Free;
            v.clip.reset();
        }
    }
}

}  // namespace tolvaro
