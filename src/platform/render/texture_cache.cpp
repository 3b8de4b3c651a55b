#include "platform/render/texture_cache.hpp"

#include <SDL2/SDL.h>

#include <vector>

namespace tolvaro {

namespace {

// Made pictures (text) unused this many frames are let go.
constexpr std::int64_t kMadeKeepFrames = 120;

Image thresholded(const Image& source, int cutoff) {
    Image out = source;
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = out.rgba[i] >= cutoff ? 255 : 0;
    return out;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, u] : uploads_)
        if (u.picture.texture) SDL_DestroyTexture(u.picture.texture);
    for (auto& [key, m] : made_)
        if (m.made.texture) SDL_DestroyTexture(m.made.texture);
}

TextureCache::Picture TextureCache::upload(const Image& image) {
    Picture out;
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.empty() || image.rgba.size() < bytes) return out;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return out;
    const int pitch = image.width * 4;
    const void* pixels = image.rgba.data();
    if (format_ != SDL_PIXELFORMAT_RGBA32) {
        converted_.resize(bytes);
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          pitch, format_, converted_.data(), pitch);
        pixels = converted_.data();
    }
    SDL_UpdateTexture(t, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    out.texture = t;
    out.opaque = true;
    for (std::size_t i = 3; i < bytes && out.opaque; i += 4) out.opaque = image.rgba[i] == 255;
    return out;
}

TextureCache::Picture TextureCache::get(const TextureRef& texture, int cutoff) {
    if (!texture || texture->image.empty()) return {};
    if (cutoff < 1 || cutoff > 255) cutoff = 0;
    Upload& u = uploads_[{texture.get(), cutoff}];
    // The address may belong to a new picture once the old one is gone.
    const bool same =
        !u.source.expired() && !u.source.owner_before(texture) && !texture.owner_before(u.source);
    if (u.picture.texture && same && u.revision == texture->revision) return u.picture;
    if (u.picture.texture) SDL_DestroyTexture(u.picture.texture);
    u.picture = upload(cutoff ? thresholded(texture->image, cutoff) : texture->image);
    u.source = texture;
    u.revision = texture->revision;
    return u.picture;
}

const TextureCache::MadeTexture& TextureCache::made(
    const std::string& key, const std::function<Image(int& anchorX, int& anchorY)>& make) {
    Made& m = made_[key];
    if (!m.made.texture) {
        const Image image = make(m.made.anchorX, m.made.anchorY);
        m.made.texture = upload(image).texture;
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
        if (frame_ - it->second.lastUsed > kMadeKeepFrames) {
            if (it->second.made.texture) SDL_DestroyTexture(it->second.made.texture);
            it = made_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tolvaro
