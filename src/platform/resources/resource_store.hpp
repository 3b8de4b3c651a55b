#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/resources/audio_clip.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro {

/// Textures and audio clips by resource path, searched in a list of asset folders
/// (the generated art first, then the authored assets). A path names a texture as
/// "<root>/<path>.png" and a clip as "<root>/<path>.wav" or, failing that, "<root>/<path>.ogg";
/// anything missing gives none.
class ResourceStore {
  public:
    ResourceStore(std::vector<std::string> roots, Log& log);

    TextureRef texture(const std::string& path);
    AudioClipRef clip(const std::string& path);
    /// The full path of an asset file under the first root that has it; empty if none.
    std::string locate(const std::string& relativePath) const;
    const std::vector<std::string>& roots() const { return roots_; }
    /// Pixel bytes of the textures loaded so far (each is kept once loaded).
    std::size_t textureBytes() const;
    /// Decodes one clip whose decoding still waits for its first use; false if none waits.
    /// Called once a frame, it spreads the work over the frames after the start.
    bool decodeOnePending();

    /// Decodes a clip from WAV bytes (any SDL-readable format, mixed down to mono 44.1 kHz).
    static AudioClipRef decodeWav(const std::string& name, const std::string& bytes);
    /// Decodes a clip from Ogg Vorbis bytes, likewise mixed down to mono 44.1 kHz.
    static AudioClipRef decodeOgg(const std::string& name, const std::string& bytes);
    /// A clip of Ogg Vorbis bytes whose headers read, decoded on its first use (see
    /// AudioClip::pendingDecode); none if the bytes do not start as a Vorbis stream.
    static AudioClipRef decodeOggLater(const std::string& name, std::string bytes);

  private:
    std::vector<std::string> roots_;
    Log& log_;
    std::unordered_map<std::string, TextureRef> textures_;
    std::unordered_map<std::string, AudioClipRef> clips_;
};

}  // namespace tolvaro
