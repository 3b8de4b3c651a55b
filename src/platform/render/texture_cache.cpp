/*
 * Keeps SDL textures in two maps: copies of Texture objects by address and cutoff, and pictures
 * built on demand by string key. get and made fill them through upload, which converts into the
 * shared buffer converted_ and hands over the new SDL texture. endFrame advances the frame count
 * that made pictures age by and destroys what has fallen out of use. The renderer must outlive the
 * cache, as the destructor destroys textures that belong to it.
 */
#include "platform/render/texture_cache.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace tolvaro {

namespace {

// Made pictures (text) unused this many frames are let go.
constexpr std::int64_t kMadeKeepFrames = 120;

// The texels of a picture in `format`, alpha cut at `cutoff` (0: kept), in one pass over the
// picture for the formats the renderer uses; true when every texel is opaque.
bool convert(const Image& image, int cutoff, std::uint32_t format, std::vector<std::uint8_t>& out) {
    const std::size_t texels = static_cast<std::size_t>(image.width) * image.height;
    out.resize(texels * 4);
    const std::uint8_t* in = image.rgba.data();
    const bool argb = format == SDL_PIXELFORMAT_ARGB8888;
    const bool abgr = format == SDL_PIXELFORMAT_ABGR8888;
    // Measured after the cut: alpha 200 throughout counts as opaque at cutoff 128, but not at 0.
    std::uint8_t lowest = 255;
    if (argb || abgr) {
        auto* words = reinterpret_cast<std::uint32_t*>(out.data());
        for (std::size_t i = 0; i < texels; ++i, in += 4) {
            std::uint8_t a = in[3];
            if (cutoff) a = a >= cutoff ? 255 : 0;
            lowest = std::min(lowest, a);
            // Native 32-bit words, as SDL's packed formats are.
            words[i] = argb ? (std::uint32_t{a} << 24 | std::uint32_t{in[0]} << 16 |
                               std::uint32_t{in[1]} << 8 | in[2])
                            : (std::uint32_t{a} << 24 | std::uint32_t{in[2]} << 16 |
                               std::uint32_t{in[1]} << 8 | in[0]);
        }
        return lowest == 255;
    }
    // The cut changes alpha, so it works on a copy and leaves the image as it was.
    std::vector<std::uint8_t> cut(in, in + texels * 4);
    for (std::size_t i = 3; i < cut.size(); i += 4) {
        if (cutoff) cut[i] = cut[i] >= cutoff ? 255 : 0;
        lowest = std::min(lowest, cut[i]);
    }
    const int pitch = image.width * 4;
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, cut.data(), pitch, format,
                      out.data(), pitch);
    return lowest == 255;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, u] : uploads_)
        if (u.picture.texture) SDL_DestroyTexture(u.picture.texture);
    for (auto& [key, m] : made_)
        if (m.made.texture) SDL_DestroyTexture(m.made.texture);
}

TextureCache::Picture TextureCache::upload(const Image& image, int cutoff) {
    Picture out;
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 4;
    // convert reads four bytes for each texel, so a buffer shorter than its stated size gets no
    // texture.
    if (image.empty() || image.rgba.size() < bytes) return out;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return out;
    out.opaque = convert(image, cutoff, format_, converted_);
    SDL_UpdateTexture(t, nullptr, converted_.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    out.texture = t;
    return out;
}

TextureCache::Picture TextureCache::get(const TextureRef& texture, int cutoff) {
    if (!texture || texture->image.empty()) return {};
    // Cutoffs out of range share the uncut copy instead of each making their own.
    if (cutoff < 1 || cutoff > 255) cutoff = 0;
    Upload& u = uploads_[{texture.get(), cutoff}];
    // The address may belong to a new picture once the old one is gone.
    const bool same =
        !u.source.expired() && !u.source.owner_before(texture) && !texture.owner_before(u.source);
    // `same` compares owners, not addresses. After a failed upload there is no texture, so the
    // next call tries again.
    if (u.picture.texture && same && u.revision == texture->revision) return u.picture;
    if (u.picture.texture) SDL_DestroyTexture(u.picture.texture);
    u.picture = upload(texture->image, cutoff);
    u.source = texture;
    u.revision = texture->revision;
    return u.picture;
}

// The reference stays good while other keys are added, but only until endFrame drops the entry.
const TextureCache::MadeTexture& TextureCache::made(
    const std::string& key, const std::function<Image(int& anchorX, int& anchorY)>& make) {
    Made& m = made_[key];
    if (!m.made.texture) {
        const Image image = make(m.made.anchorX, m.made.anchorY);
        m.made.texture = upload(image, 0).texture;
        m.made.width = image.width;
        m.made.height = image.height;
    }
    m.lastUsed = frame_;
    return m.made;
}

void TextureCache::endFrame() {
    ++frame_;
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.source.expired()) {
            if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = made_.begin(); it != made_.end();) {
        // A picture last used at frame 10 stays while the count is 130 and goes at 131.
        if (frame_ - it->second.lastUsed > kMadeKeepFrames) {
            if (it->second.made.texture) SDL_DestroyTexture(it->second.made.texture);
            it = made_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tolvaro
