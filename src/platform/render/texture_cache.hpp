#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/image.hpp"
#include "platform/render/texture.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace tolvaro {

/// The renderer's copies of pictures: a Texture is uploaded the first time it is drawn and
/// again whenever its revision changes; pictures the renderer makes itself (text) are kept by
/// a key while they are in use. Everything samples nearest texels and blends by alpha.
class TextureCache final {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The uploaded copy; with `cutoff` in 1..255, texels of lower alpha are cleared and the
    /// rest made opaque. Null for an empty picture.
    SDL_Texture* get(const TextureRef& texture, int cutoff = 0);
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

    /// Uploads a picture; the caller owns the result.
    static SDL_Texture* upload(SDL_Renderer* renderer, const Image& image);

  private:
    struct Upload {
        std::weak_ptr<Texture> source;
        int revision = 0;
        SDL_Texture* texture = nullptr;
    };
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
    std::unordered_map<std::pair<const Texture*, int>, Upload, KeyHash> uploads_;
    std::unordered_map<std::string, Made> made_;
    std::int64_t frame_ = 0;
};

}  // namespace tolvaro
