#include "lumeno/commands/OpenDownloadCommand.h"

#include "kit/lib/utils/Devices.h"
#include "platform/services/LinkOpener.h"

namespace lumeno::commands {

using lib::utils::Devices;

void OpenDownloadCommand::execute() {
    if (!services().links)
        return;
    // Nothing useful can be said to the user about a store that will not open.
    services().links->openLink(storeLink());
}

QString OpenDownloadCommand::storeLink() {
    if (Devices::onIOS())
        return Devices::getITunesMarketURL(Devices::appStoreId());
    if (Devices::onPlayBook())
        return Devices::getPlayBookMarketURL(Devices::appWorldId());
    if (Devices::onAmazon())
        return Devices::getAmazonMarketURL(Devices::androidPackageId());
    return Devices::getAndroidMarketURL(Devices::androidPackageId());
}

} // namespace lumeno::commands
