#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolvaro {

/// A sound effect decoded to mono 16-bit samples.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace tolvaro
