/*
 * Playback of a three-frame clip is driven tick by tick from the fixture's manual clock. Each
 * frame holds one box named after it, so the name of the bottom child tells which frame is shown,
 * while a further child added by code must survive frame changes. The clip starts off the stage,
 * and the tests add it when ticks should reach it.
 */
#include "StageFixture.h"

#include "platform/display/Clip.h"

#include <vector>

namespace platform::display {
namespace {

class ClipTest : public StageFixture {
protected:
    ClipTest() {
        for (const char* name : {"f1", "f2", "f3"})
            clip->addFrame({box(name, 0, 0, 10, 10)});
        clip->addChild(box("added by code", 0, 0, 5, 5));
    }

    // Relies on the frame's object lying at index 0, below the child added by code.
    std::string shown() const { return clip->childAt(0)->name(); }

    std::shared_ptr<Clip> clip = std::make_shared<Clip>();
};

TEST_F(ClipTest, PlayingAdvancesOneFramePerTickAndLoops) {
    stage->addChild(clip);
    std::vector<int> frames;
    clip->setFrameCallback([&](int frame) { frames.push_back(frame); });
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->play();
    clock.advanceTicks(3);
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 1}));
    clip->gotoAndStop(2);
    clock.advanceTicks(2);
    EXPECT_EQ(shown(), "f2");
    EXPECT_EQ(clip->numChildren(), 2); // the frame's object below the one added by code
    EXPECT_EQ(clip->childAt(1)->name(), "added by code");
}

TEST_F(ClipTest, FrameNumbersAreClampedAndOffStageClipsWait) {
    clip->gotoAndStop(9);
    // The clip has three frames numbered from 1, so 9 becomes 3 and -1 becomes 1.
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->gotoAndStop(-1);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->play();
    clock.advanceTicks(2);
    // Playing was requested, but ticks have no effect off the stage; the first tick after joining
    // it moves to frame 2.
    EXPECT_EQ(clip->currentFrame(), 1);
    stage->addChild(clip);
    clock.advanceTicks(1);
    EXPECT_EQ(clip->currentFrame(), 2);
    stage->removeChild(*clip);
    clock.advanceTicks(1);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(ClipTest, CallbackMayRemoveAndDropTheClip) {
    stage->addChild(clip);
    clip->setFrameCallback([this](int frame) {
        if (frame == 3) {
            stage->removeChild(*clip);
            // Frame 3 comes on the second of four ticks. The fixture's reference goes while the
            // clip's own callback is still running, and the two ticks left must cope without the
            // clip.
            clip.reset();
        }
    });
    clip->play();
    clock.advanceTicks(4);
    EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(stage->numChildren(), 0);
}

} // namespace
} // namespace platform::display
