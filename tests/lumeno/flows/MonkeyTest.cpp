#include "lumeno/flows/Monkey.h"
#include "lumeno/flows/FlowFixture.h"
#include "lumeno/flows/MonkeyRules.h"
#include "support/CrashNote.h"
#include "support/Sanitizers.h"
#include "support/TestSeed.h"

#include <QImage>

#include <deque>
#include <iostream>
#include <sstream>

namespace flows {
namespace {

// What the monkey got done, printed at the end as evidence that it reached the tools and did
// not only tap the empty photo.
class Tally {
public:
    void observe(AppHarness& h) {
        const lumeno::model::MainModel& model = h.model();
        const auto* tool = h.mainView().currentTool().get();
        toolsOpened_ += tool && tool != lastTool_;
        lastTool_ = tool;
        const bool comparing = h.mainView().imageView()->isComparing();
        comparisons_ += comparing && !comparing_;
        comparing_ = comparing;
        const std::size_t size = model.bitmapHistory().size();
        const int index = model.historyIndex();
        const bool samePhoto = !model.bitmapHistory().empty() && model.bitmapHistory().front() == firstEntry_;
        if (samePhoto && index > lastIndex_ && size == static_cast<std::size_t>(index + 1) &&
            size > lastSize_)
            ++edits_;
        else if (samePhoto && index < lastIndex_)
            ++undos_;
        else if (samePhoto && index > lastIndex_)
            ++redos_;
        lastIndex_ = index;
        lastSize_ = size;
        firstEntry_ = model.bitmapHistory().empty() ? nullptr : model.bitmapHistory().front();
    }

    std::string summary(AppHarness& h, int events) const {
        std::ostringstream text;
        text << events << " events: " << toolsOpened_ << " tools opened, " << edits_ << " edits applied, "
             << undos_ << " undone, " << redos_ << " redone, " << h.model().saveCount << " photos saved, "
             << h.model().loadCount << " opened, " << comparisons_ << " comparisons";
        return text.str();
    }

private:
    const void* lastTool_ = nullptr;
    raster::BitmapPtr firstEntry_;
    int lastIndex_ = -1;
    std::size_t lastSize_ = 0;
    int toolsOpened_ = 0;
    bool comparing_ = false;
    int comparisons_ = 0;
    int edits_ = 0;
    int undos_ = 0;
    int redos_ = 0;
};

int eventCount() {
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("LUMENO_MONKEY_EVENTS", &ok);
    return ok && given > 0 ? given : sanitizers::rounds(20000, 5000);
}

// The real application, a photo open, and a random user let loose on it for 20,000 events
// (5,000 under the sanitizers), every rule checked after each. LUMENO_MONKEY_SEED replays a seed,
// LUMENO_MONKEY_EVENTS sets the number of events, LUMENO_MONKEY_TRACE prints each event, and
// LUMENO_MONKEY_HISTORY_BUDGET gives the history a budget in bytes (0 drops every bitmap it may).
class MonkeyTest : public Flow {
protected:
    static constexpr std::size_t REMEMBERED_EVENTS = 12;

    // Small photos, so the tools' previews stay quick: a landscape, a portrait turned by its
    // EXIF orientation, and a PNG with transparency.
    QStringList photos() {
        QImage transparent = quarters(300, 300).convertToFormat(QImage::Format_ARGB32);
        transparent.fill(QColor(40, 120, 200, 90));
        return {jpeg("landscape.jpg", 480, 360), jpeg("portrait.jpg", 400, 300, 6),
                writeFile("clear.png", photo_fixtures::encode(transparent, "png"))};
    }

    std::string lastEvents() const {
        std::string text;
        for (const std::string& event : recent_)
            text += "\n  " + event;
        return text;
    }

    void remember(int index, const std::string& what) {
        recent_.push_back(std::to_string(index) + ": " + what);
        if (recent_.size() > REMEMBERED_EVENTS)
            recent_.pop_front();
    }

    std::deque<std::string> recent_;
};

TEST_F(MonkeyTest, ARandomUserBreaksNoRule) {
    const std::uint64_t seed = testSeed("LUMENO_MONKEY_SEED");
    const int events = eventCount();
    Monkey monkey(h, seed, photos(), writeFile("broken.jpg", "not a photo at all"));
    MonkeyRules rules(h);
    Tally tally;
    // Far longer than any one event takes, even a save at the largest size under the sanitizers.
    const CrashNote note(120);
    const bool trace = qEnvironmentVariableIsSet("LUMENO_MONKEY_TRACE");

    bool budgetGiven = false;
    const qlonglong budget = qEnvironmentVariableIntValue("LUMENO_MONKEY_HISTORY_BUDGET", &budgetGiven);
    if (budgetGiven && budget >= 0)
        h.model().setHistoryBudget(static_cast<std::size_t>(budget));
    open(QDir(files.path()).filePath("landscape.jpg"));
    h.clock.advance(500);
    ASSERT_TRUE(h.model().currentBitmap()) << "no photo to start from";

    for (int event = 1; event <= events; ++event) {
        note.set("monkey seed %llu, event %d: choosing what to do", static_cast<unsigned long long>(seed),
                 event);
        Monkey::Action action = monkey.next();
        note.set("monkey seed %llu, event %d: %s", static_cast<unsigned long long>(seed), event,
                 action.what.c_str());
        remember(event, action.what);
        action.perform();
        if (trace)
            std::cout << event << ": " << action.what << " -> history " << h.model().historyIndex() + 1 << "/"
                      << h.model().bitmapHistory().size() << ", tool "
                      << h.model().currentTool().value_or("none") << std::endl;
        tally.observe(h);
        rules.noteCompareKeyHeld(monkey.holdsCompareKey());
        if (std::optional<std::string> broken = rules.check())
            FAIL() << "seed " << seed << ", event " << event << " of " << events << ": " << *broken
                   << "\nthe last events:" << lastEvents();
    }
    std::cout << tally.summary(h, events) << std::endl;
}

} // namespace
} // namespace flows
