#pragma once

#include "platform/services/PhotoBrowser.h"

#include <QString>

#include <deque>
#include <optional>

// A photo library for tests: hands out the picks it was given, in order, and counts the
// browses; with no pick left, the user gives up.
class PhotoBrowserFake : public platform::services::PhotoBrowser {
public:
    explicit PhotoBrowserFake(bool supported = true) : supported_(supported) {}

    // The next browse() returns file; none stands for the user closing the browser.
    void addPick(std::optional<QString> file) { picks_.push_back(std::move(file)); }
    int browseCount() const { return browseCount_; }

    bool isSupported() const override { return supported_; }
    std::optional<QString> browse() override {
        ++browseCount_;
        if (picks_.empty())
            return std::nullopt;
        // Swapped out rather than moved: GCC 12 takes a moved-from optional for uninitialised.
        std::optional<QString> pick;
        pick.swap(picks_.front());
        picks_.pop_front();
        return pick;
    }

private:
    bool supported_;
    std::deque<std::optional<QString>> picks_;
    int browseCount_ = 0;
};
