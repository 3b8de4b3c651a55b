#pragma once

#include <memory>
#include <string>

#include "platform/core/field_set.hpp"
#include "platform/resources/image.hpp"

namespace tolvaro {

/// A picture the renderer can draw: its pixels stay in memory so headless frames and
/// screenshots draw the same thing as a window.
struct Texture {
    std::string path;
    Image image;
    /// Bumped whenever the pixels change, so the renderer re-uploads them.
    int revision = 0;

    int width() const { return image.width; }
    int height() const { return image.height; }
};

using TextureRef = std::shared_ptr<Texture>;

/// Finds a texture by name while binding a scene; defined with the resource store.
TextureRef bindTexture(const std::string& path, BindContext& ctx);

template <>
struct FieldCodec<TextureRef> {
    static void read(const Value& v, TextureRef& out, BindContext& ctx) {
        if (v.isNull()) {
            out = nullptr;
            return;
        }
        if (!v.isString()) field_detail::mismatch("a texture path", v);
        out = bindTexture(v.asString(), ctx);
    }
    static Value write(const TextureRef& t) { return t ? Value(t->path) : Value(); }
};

}  // namespace tolvaro
