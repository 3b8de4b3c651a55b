#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_set.hpp"

namespace tolvaro {

/// A sound effect decoded to mono 16-bit samples.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    /// Makes `samples` for a clip whose decoding waits for its first use (the browser's Ogg
    /// files: decoding them all would hold up the start); empty once they are made.
    std::function<void(AudioClip&)> pendingDecode;

    /// Makes the samples now if they are still to be made; true if it did.
    bool decodeIfPending() {
        if (!pendingDecode) return false;
        const std::function<void(AudioClip&)> decode = std::move(pendingDecode);
        pendingDecode = nullptr;
        decode(*this);
        return true;
    }

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

using AudioClipRef = std::shared_ptr<AudioClip>;

/// Finds a sound by name while binding a scene; defined with the resource store.
AudioClipRef bindClip(const std::string& path, BindContext& ctx);

template <>
struct FieldCodec<AudioClipRef> {
    static void read(const Value& v, AudioClipRef& out, BindContext& ctx) {
        if (v.isNull()) {
            out = nullptr;
            return;
        }
        if (!v.isString()) field_detail::mismatch("a sound name", v);
        out = bindClip(v.asString(), ctx);
    }
    static Value write(const AudioClipRef& c) { return c ? Value(c->name) : Value(); }
};

}  // namespace tolvaro
