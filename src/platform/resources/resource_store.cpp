/*
 * Finds textures and sounds by name under a list of root directories, decodes them and keeps them
 * in two maps keyed by path, so repeated requests share one object. Failed lookups are stored too,
 * as null. Textures and WAV sounds are decoded on request, while Ogg sounds get a clip without
 * samples that is filled on first use or by decodeOnePending(). Both sound formats end in
 * toClip(), which gives them one sample format. The bind functions at the end turn a null result
 * into a FieldError while a scene is bound.
 */
#include "platform/resources/resource_store.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/resources/vorbis_decoder.hpp"

namespace tolvaro {

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

ResourceStore::ResourceStore(std::vector<std::string> roots, Log& log)
    : roots_(std::move(roots)), log_(log) {}

// The order of the roots is their priority: the first one holding the file wins. The error code
// overload keeps an unreadable path from throwing; it just counts as not found. An empty result
// means no root has the file.
std::string ResourceStore::locate(const std::string& relativePath) const {
    std::error_code ec;
    for (const auto& root : roots_) {
        const std::string full = root + "/" + relativePath;
        if (std::filesystem::is_regular_file(full, ec)) return full;
    }
    return {};
}

std::size_t ResourceStore::textureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, texture] : textures_)
        if (texture) bytes += texture->image.rgba.size();
    return bytes;
}

TextureRef ResourceStore::texture(const std::string& path) {
    // A stored null is returned as well, so a missing or broken file is neither searched for nor
    // logged again.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    TextureRef result;
    const std::string file = locate(path + ".png");
    if (!file.empty()) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(loaded);
            if (rgba) {
                auto tex = std::make_shared<Texture>();
                tex->path = path;
                tex->image.width = rgba->w;
                tex->image.height = rgba->h;
                // Row by row onto the end: the pixels are written once, not zeroed first (a
                // figure's sheet is a megabyte).
                tex->image.rgba.reserve(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
                for (int y = 0; y < rgba->h; ++y) {
                    // SDL may pad its rows, so the source advances by pitch while only width * 4
                    // bytes are copied; the image itself has no gaps.
                    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                                      static_cast<std::ptrdiff_t>(y) * rgba->pitch;
                    tex->image.rgba.insert(tex->image.rgba.end(), row, row + rgba->w * 4);
                }
                SDL_FreeSurface(rgba);
                result = tex;
            }
        } else {
            log_.warning("could not decode texture " + file + ": " + IMG_GetError());
        }
    }
    textures_[path] = result;
    return result;
}

AudioClipRef ResourceStore::clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    AudioClipRef result;
    // WAV on the desktop; the browser build ships Ogg Vorbis instead.
    const std::string wav = locate(path + ".wav");
    const std::string file = wav.empty() ? locate(path + ".ogg") : wav;
    std::string bytes;
    if (!file.empty() && readFile(file, bytes)) {
        // An empty `wav` means the file found is the Ogg one. Its bytes are moved into the clip,
        // which needs them until it is decoded.
        result = wav.empty() ? decodeOggLater(path, std::move(bytes)) : decodeWav(path, bytes);
        if (!result) log_.warning("could not decode sound " + file);
    }
    clips_[path] = result;
    return result;
}

namespace {

/// Samples of any SDL format, rate and channel count as a mono 44.1 kHz clip.
AudioClipRef toClip(const std::string& name, SDL_AudioFormat format, int channels, int rate,
                    const Uint8* data, Uint32 length) {
    SDL_AudioCVT cvt;
    // Negative means SDL cannot convert, 0 that the data already has the target format, and 1 that
    // a conversion must run.
    const int build =
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 1, 44100);
    if (build < 0) return nullptr;
    // SDL converts in place, so the buffer must hold the largest intermediate stage, not just the
    // input.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::copy(data, data + length, work.begin());
    cvt.len = static_cast<int>(length);
    cvt.buf = work.data();
    if (build != 0 && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    // Length in bytes, halved below for 16-bit samples: 1000 bytes of 8-bit mono at 44.1 kHz
    // become 2000 bytes, or 1000 samples.
    const int outLen = build == 0 ? static_cast<int>(length) : cvt.len_cvt;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 44100;
    clip->samples.resize(static_cast<std::size_t>(outLen) / 2);
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * 2);
    return clip;
}

}  // namespace

AudioClipRef ResourceStore::decodeWav(const std::string& name, const std::string& bytes) {
    // The stream reads straight from `bytes` without a copy, so the string must stay alive until
    // loading ends.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, also on failure, so no path here closes it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return nullptr;
    AudioClipRef clip = toClip(name, spec.format, spec.channels, spec.freq, buffer, length);
    // Can be freed now because toClip() has copied the samples.
    SDL_FreeWAV(buffer);
    return clip;
}

AudioClipRef ResourceStore::decodeOggLater(const std::string& name, std::string bytes) {
    // Checked up front so that unusable data is reported by clip() at once, not at first play.
    if (!VorbisDecoder::looksPlayable(bytes)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->pendingDecode =
        [encoded = std::make_shared<const std::string>(std::move(bytes))](AudioClip& c) {
            // A stream that breaks off after good headers plays nothing.
            if (const AudioClipRef decoded = decodeOgg(c.name, *encoded)) {
                c.sampleRate = decoded->sampleRate;
                c.samples = std::move(decoded->samples);
            }
        };
    return clip;
}

// Decodes at most one clip per call, so a caller can spread the work out; false means nothing is
// left. A clip whose stream turns out broken also returns true, but it is no longer pending, so
// repeated calls come to an end.
bool ResourceStore::decodeOnePending() {
    for (const auto& [path, clip] : clips_)
        if (clip && clip->decodeIfPending()) return true;
    return false;
}

AudioClipRef ResourceStore::decodeOgg(const std::string& name, const std::string& bytes) {
    const std::optional<VorbisDecoder::Sound> sound = VorbisDecoder::decode(bytes);
    // SDL's converter takes at most 8 channels.
    if (!sound || sound->channels > 8) return nullptr;
    return toClip(name, AUDIO_S16SYS, sound->channels, sound->sampleRate,
                  reinterpret_cast<const Uint8*>(sound->samples.data()),
                  static_cast<Uint32>(sound->samples.size() * sizeof(std::int16_t)));
}

}  // namespace tolvaro

#include "platform/core/field_set.hpp"

namespace tolvaro {

TextureRef bindTexture(const std::string& path, BindContext& ctx) {
    // Without a store the reference is left null and no error is raised; only a name the store
    // cannot supply throws.
    if (!ctx.resources) return nullptr;
    TextureRef t = ctx.resources->texture(path);
    if (!t) throw FieldError("", "no texture named '" + path + "'");
    return t;
}

AudioClipRef bindClip(const std::string& path, BindContext& ctx) {
    if (!ctx.resources) return nullptr;
    AudioClipRef c = ctx.resources->clip(path);
    // A pending Ogg clip counts as found here, so a stream that breaks later does not stop the
    // binding.
    if (!c) throw FieldError("", "no sound named '" + path + "'");
    return c;
}

}  // namespace tolvaro
