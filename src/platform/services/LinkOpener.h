#pragma once

#include <QString>

namespace platform::services {

// Hands a link to the system: a web address to the browser, a store link to the store.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // Whether the system took the link; callers that cannot do anything about a refusal ignore it.
    virtual bool openLink(const QString& link) = 0;
};

} // namespace platform::services
