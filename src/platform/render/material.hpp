#pragma once

#include <string>

#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro {

/// How one slot of a mesh is drawn. A slot whose mesh coordinates (u, v) run over 0..1 samples
/// its texture at (offset + (u, v) * scale).
struct Material {
    /// "Unlit/Texture", "Unlit/Transparent Cutout" (texels below alphaCutoff are not drawn),
    /// "Diffuse"; others draw like "Unlit/Texture" after one warning.
    std::string shader = "Unlit/Texture";
    TextureRef mainTexture;
    Color color = Color::white();
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    float alphaCutoff = 0.5f;

    static void describe(FieldSet<Material>& f) {
        f.field("shader", &Material::shader)
            .field("mainTexture", &Material::mainTexture)
            .field("color", &Material::color)
            .field("mainTextureScale", &Material::mainTextureScale)
            .field("mainTextureOffset", &Material::mainTextureOffset)
            .field("alphaCutoff", &Material::alphaCutoff);
    }
};

}  // namespace tolvaro
