#pragma once

#include "kit/lib/utils/DeviceRules.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/QtDeviceFacts.h"

#include <memory>
#include <optional>
#include <string>

namespace lib::utils {

// What a device profile keeps the same way whatever its fallback: the source of the facts and
// the kind detected from them. Profile supplies defaultDevice; each profile keeps its own source
// and name, so setting one leaves the other as it was. All of it is class-wide.
template <class Profile> class DeviceProfile : public DeviceRules {
public:
    // Detected at the first call, from Profile::defaultDevice as it is then, and fixed from then on.
    static const std::string& deviceName() {
        if (!deviceName_)
            deviceName_ = detectDevice(deviceFacts(), Profile::defaultDevice);
        return *deviceName_;
    }
    static bool onAndroid() { return deviceName() == ANDROID; }
    static bool onPlayBook() { return deviceName() == PLAYBOOK; }
    static bool onIOS() { return deviceName() == IPHONE || deviceName() == IPAD; }
    static bool isTablet() { return isTabletScreen(deviceFacts()); }

    // Where the facts come from; the platform's own (Qt) until set. Setting a source forgets the
    // name detected so far, so the next deviceName() asks the new source.
    static void setDeviceFacts(std::shared_ptr<const platform::services::DeviceFacts> facts) {
        facts_ = std::move(facts);
        deviceName_.reset();
    }

protected:
    static const platform::services::DeviceFacts& deviceFacts() {
        if (!facts_)
            facts_ = std::make_shared<platform::services::QtDeviceFacts>();
        return *facts_;
    }

private:
    static inline std::shared_ptr<const platform::services::DeviceFacts> facts_;
    static inline std::optional<std::string> deviceName_;
};

} // namespace lib::utils
