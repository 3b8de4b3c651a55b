/*
 * Answers questions about the machine from settings first and the system second. The constructor
 * settles the model and, if a valid date is configured, a fixed clock that both time methods then
 * follow. The advertising id is worked out lazily on the first request, cached in memory and kept
 * in a JSON file, and it reaches the caller through the main thread queue.
 */
#include "platform/services/local_device.hpp"

#include <sys/utsname.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/io/config.hpp"
#include "platform/services/main_thread_queue.hpp"
#include "platform/services/random_id.hpp"

namespace tolvaro {

namespace {

constexpr const char* kProductNameFile = "/sys/devices/virtual/dmi/id/product_name";
constexpr std::size_t kMaxModelLength = 128;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Days since 1970-01-01 of a date written YYYY-MM-DD that exists.
std::optional<std::int64_t> isoDay(const std::string& text) {
    // strptime also takes short forms such as "2024-1-5", so the length check insists on all ten
    // characters.
    std::tm t{};
    const char* end = strptime(text.c_str(), "%Y-%m-%d", &t);
    if (!end || *end != '\0' || text.size() != 10) return std::nullopt;
    const int year = t.tm_year + 1900, month = t.tm_mon + 1, day = t.tm_mday;
    t.tm_isdst = 0;
    // timegm rolls impossible days over: 2024-02-30 becomes March 1. Converting back and comparing
    // the fields catches that, and days before 1970 are refused as negative.
    const std::time_t at = timegm(&t);
    std::tm back{};
    if (at < 0 || !gmtime_r(&at, &back) || back.tm_year + 1900 != year ||
        back.tm_mon + 1 != month || back.tm_mday != day)
        return std::nullopt;
    return static_cast<std::int64_t>(at) / 86400;
}

}  // namespace

LocalDevice::LocalDevice(const Config& config, const std::string& dataDir, MainThreadQueue& queue,
                         Log& log)
    : queue_(queue), log_(log), file_((std::filesystem::path(dataDir) / kFileName).string(), log) {
    model_ = trimmed(config.string("device.model"));
    if (model_.empty()) model_ = machineModel();
    const std::string date = config.string("device.date");
    if (!date.empty()) {
        if (const std::optional<std::int64_t> day = isoDay(date)) {
            // Noon of that day: 1970-01-02 is day 1, giving 86400 + 43200 = 129600 seconds.
            fixedSeconds_ = *day * 86400 + 12 * 3600;
        } else {
            log_.warning("device: \"device.date\" is no date (YYYY-MM-DD): '" + date +
                         "'; the system's clock is used");
        }
    }
}

std::int64_t LocalDevice::secondsSinceEpoch() const {
    if (fixedSeconds_) return *fixedSeconds_;
    return static_cast<std::int64_t>(std::time(nullptr));
}

int LocalDevice::utcOffsetSeconds() const {
    // The fixed moment is in UTC, so a zero offset keeps the local day equal to the configured
    // one.
    if (fixedSeconds_) return 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

// A product name that is missing, blank or longer than kMaxModelLength falls through to uname,
// which gives text like "x86_64 Linux".
std::string LocalDevice::machineModel() {
    std::ifstream in(kProductNameFile);
    std::string line;
    if (in && std::getline(in, line)) {
        line = trimmed(line);
        if (!line.empty() && line.size() <= kMaxModelLength) return line;
    }
    utsname names{};
    if (::uname(&names) == 0) return std::string(names.machine) + " " + names.sysname;
    return "unknown";
}

const std::string& LocalDevice::advertisingId() {
    if (!advertisingId_.empty()) return advertisingId_;
    nlohmann::json state = file_.load();
    if (auto it = state.find("advertisingId"); it != state.end() && it->is_string()) {
        const std::string kept = it->get<std::string>();
        if (looksLikeUuid(kept)) {
            advertisingId_ = kept;
            return advertisingId_;
        }
        log_.warning("device: the kept advertising id is malformed; making a new one");
    }
    advertisingId_ = randomUuid();
    // Adding to the loaded state, not a fresh object, keeps its other keys.
    state["advertisingId"] = advertisingId_;
    file_.save(state);
    return advertisingId_;
}

void LocalDevice::requestAdvertisingId(IdCallback onId) {
    if (!onId) return;
    // The task holds its own copy of the id.
    queue_.post([onId = std::move(onId), id = advertisingId()] { onId(id); });
}

}  // namespace tolvaro
