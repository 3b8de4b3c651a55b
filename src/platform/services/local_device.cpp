#include "platform/services/local_device.hpp"

#include <sys/utsname.h>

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

}  // namespace

LocalDevice::LocalDevice(const Config& config, const std::string& dataDir, MainThreadQueue& queue,
                         Log& log)
    : queue_(queue), log_(log), file_((std::filesystem::path(dataDir) / kFileName).string(), log) {
    model_ = trimmed(config.string("device.model"));
    if (model_.empty()) model_ = machineModel();
}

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
    state["advertisingId"] = advertisingId_;
    file_.save(state);
    return advertisingId_;
}

void LocalDevice::requestAdvertisingId(IdCallback onId) {
    if (!onId) return;
    queue_.post([onId = std::move(onId), id = advertisingId()] { onId(id); });
}

}  // namespace tolvaro
