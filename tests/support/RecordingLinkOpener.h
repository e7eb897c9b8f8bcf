#pragma once

#include "platform/services/LinkOpener.h"

#include <QString>
#include <vector>

// Keeps every link it is asked to open, and takes or refuses them all as told.
class RecordingLinkOpener : public platform::services::LinkOpener {
public:
    bool openLink(const QString& link) override {
        links.push_back(link);
        return accepts;
    }

    std::vector<QString> links;
    bool accepts = true;
};
