/*
 * Stands in for the analytics client in tests: both overrides append to one public vector, so page
 * views and events stay in the order they arrived.
 */
#pragma once

#include "kit/net/AnalyticsClient.h"

#include <string>
#include <vector>

// Keeps every report as one line: "page NAME" or "event CATEGORY/ACTION/LABEL[/VALUE]".
class RecordingAnalyticsClient : public net::AnalyticsClient {
public:
    void pageView(const std::string& page) override { reports.push_back("page " + page); }
    void event(const std::string& category, const std::string& action, const std::string& label,
               std::optional<double> value) override {
        std::string line = "event ";
        line.append(category).append("/").append(action).append("/").append(label);
        // std::to_string writes six decimals, so a value of 2 ends the line with "/2.000000".
        if (value)
            line.append("/").append(std::to_string(*value));
        reports.push_back(line);
    }

    std::vector<std::string> reports;
};
