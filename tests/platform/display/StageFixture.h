/*
 * Common ground for the display tests: a sized stage whose time moves only when a test advances
 * the clock, factories for named shapes and containers, and shortcuts for tapping and for naming
 * what lies under a point. Tests build a tree from the factories, add it to the stage and then
 * drive the stage.
 */
#pragma once

#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace platform::display {

// A 400 × 300 stage on a manual clock, and helpers to build and poke a tree.
class StageFixture : public testing::Test {
protected:
    StageFixture() { stage->resize(400, 300); }

    // The rectangle is drawn from (0, 0) and the shape is then moved, so local coordinates start
    // at its top-left corner.
    static std::shared_ptr<Shape> box(std::string name, double x, double y, double width, double height) {
        auto shape = std::make_shared<Shape>();
        shape->setName(std::move(name));
        shape->graphics().beginFill(0xFF0000);
        shape->graphics().drawRect(0, 0, width, height);
        shape->graphics().endFill();
        shape->setPosition(x, y);
        return shape;
    }

    static std::shared_ptr<Container> group(std::string name, double x = 0, double y = 0) {
        auto container = std::make_shared<Container>();
        container->setName(std::move(name));
        container->setPosition(x, y);
        return container;
    }

    void tap(QPointF point) {
        stage->pressPointer(point);
        stage->releasePointer(point);
    }

    std::string targetName(QPointF point) {
        DisplayObject* target = stage->objectUnderPoint(point);
        // A null target becomes "none", so tests can compare names without a null check.
        return target ? target->name() : "none";
    }

    // Declared first so it outlives the stage.
    motion::ManualClock clock;
    // Constructed from the clock, which therefore has to be declared above it.
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(clock);
};

} // namespace platform::display
