#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/resources/image.hpp"
#include "platform/resources/texture.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace tolvaro {

/// The renderer's copies of pictures: a Texture is uploaded the first time it is drawn and
/// again whenever its revision changes; pictures the renderer makes itself (text) are kept by
/// a key while they are in use. Everything samples nearest texels. Copies are in one pixel
/// format, the one the renderer draws fastest, and know whether every texel is opaque.
class TextureCache final {
  public:
    /// `format`: an SDL pixel format with alpha, for every copy.
    TextureCache(SDL_Renderer* renderer, std::uint32_t format)
        : renderer_(renderer), format_(format) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;
        /// No texel lets what is behind show through.
        bool opaque = false;
    };
    /// The uploaded copy; with `cutoff` in 1..255, texels of lower alpha are cleared and the
    /// rest made opaque. No texture for an empty picture.
    Picture get(const TextureRef& texture, int cutoff = 0);
    /// A picture the renderer made, with the point of it that is placed on its position.
    struct MadeTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int anchorX = 0;
        int anchorY = 0;
    };
    /// A picture made on demand and kept under `key`; `make` fills in the anchor.
    const MadeTexture& made(const std::string& key,
                            const std::function<Image(int& anchorX, int& anchorY)>& make);
    /// Ends a frame: drops copies of pictures that are gone, and made pictures unused for a
    /// while.
    void endFrame();
    std::size_t size() const { return uploads_.size() + made_.size(); }

  private:
    struct Upload {
        std::weak_ptr<Texture> source;
        int revision = 0;
        Picture picture;
    };
    /// Uploads a picture, its alpha cut at `cutoff` (0: kept); the caller owns the texture.
    Picture upload(const Image& image, int cutoff);
    struct Made {
        MadeTexture made;
        std::int64_t lastUsed = 0;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<const Texture*, int>& k) const {
            return std::hash<const void*>()(k.first) ^ (static_cast<std::size_t>(k.second) << 1);
        }
    };

    SDL_Renderer* renderer_;
    std::uint32_t format_;
    /// Room for a picture on its way to the renderer's format.
    std::vector<std::uint8_t> converted_;
    std::unordered_map<std::pair<const Texture*, int>, Upload, KeyHash> uploads_;
    std::unordered_map<std::string, Made> made_;
    std::int64_t frame_ = 0;
};

}  // namespace tolvaro
