#pragma once

#include <cstddef>
#include <string>

namespace tolvaro {

class Log;

/// Opens web addresses outside the game (store pages, links). Only plain http and https
/// addresses get through; everything else is refused with a log line, because these addresses
/// come from settings files and servers the player does not control.
class UrlOpener {
  public:
    static constexpr std::size_t kMaxLength = 2048;

    explicit UrlOpener(Log& log) : log_(log) {}
    virtual ~UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// Logs "open url: <url>" and hands the address on; false when refused or it could not start.
    bool open(const std::string& url);
    /// Why an address may not be opened, or "" when it may.
    static std::string problemWith(const std::string& url);
    /// Percent-encodes all but letters, digits and "-._~": an address put inside another's query.
    static std::string encodeQueryValue(const std::string& text);

  protected:
    /// Opens an address that passed the checks.
    virtual bool launch(const std::string& url) = 0;
    Log& log() { return log_; }

  private:
    Log& log_;
};

}  // namespace tolvaro
