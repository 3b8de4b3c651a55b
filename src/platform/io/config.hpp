#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/json_value.hpp"
#include "platform/core/value.hpp"

namespace tolvaro {

class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The per-build settings (store pages, share endpoint, servers, identifiers) and the knobs of
/// the local services, read from the committed defaults with an optional file laid over them.
/// Values are found by dotted paths ("banner.server").
class Config {
  public:
    /// Settings are a few dozen values: anything far larger is a mistake or an attack.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr JsonLimits kJsonLimits{32, 1024, 100000};

    Config() = default;
    explicit Config(Value root) : root_(std::move(root)) {}

    /// Parses JSON text (an object); throws ConfigError naming `source`.
    static Config parse(const std::string& text, const std::string& source);
    /// Reads a file; throws ConfigError.
    static Config load(const std::string& path);
    /// Lays `overlay`'s values over this one's.
    void merge(const Config& overlay) { root_.merge(overlay.root_); }

    const Value* find(const std::string& path) const;
    std::string string(const std::string& path, const std::string& fallback = "") const;
    double number(const std::string& path, double fallback = 0) const;
    int integer(const std::string& path, int fallback = 0) const;
    bool boolean(const std::string& path, bool fallback = false) const;
    void set(const std::string& path, Value value);
    const Value& root() const { return root_; }

  private:
    Value root_ = Value(Value::Object{});
};

}  // namespace tolvaro
