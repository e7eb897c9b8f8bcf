/*
 * Passes page views and events on to the client it shares; with a null client a report is silently
 * dropped, so callers need no check.
 */
#include "kit/net/AnalyticsTracker.h"

namespace net {

AnalyticsTracker::AnalyticsTracker(std::shared_ptr<AnalyticsClient> client) : client_(std::move(client)) {}

void AnalyticsTracker::pageView(const std::string& page) {
    if (client_)
        client_->pageView(page);
}

void AnalyticsTracker::event(const std::string& category, const std::string& action, const std::string& label,
                             std::optional<double> value) {
    if (client_)
        client_->event(category, action, label, value);
}

} // namespace net
