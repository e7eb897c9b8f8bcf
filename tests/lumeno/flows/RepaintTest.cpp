#include "lumeno/flows/FlowFixture.h"
#include "lumeno/flows/Monkey.h"
#include "platform/host/OffscreenRenderer.h"
#include "support/PixelHelpers.h"
#include "support/Sanitizers.h"
#include "support/TestSeed.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace flows {
namespace {

using platform::host::OffscreenRenderer;

int difference(QRgb a, QRgb b) {
    int largest = 0;
    for (int shift : {0, 8, 16, 24})
        largest = std::max(largest, std::abs(fixtures::channel(a, shift) - fixtures::channel(b, shift)));
    return largest;
}

// The screen is repainted only where the stage says it changed. A random user drives the real
// application, the screen is repainted at every tick as the window repaints it, and after each
// event it must show what painting the whole stage afresh shows: anything the damage missed
// (a moved menu, a closed dialog, a rewritten preview, a zoomed photo) stays on it stale.
class RepaintTest : public Flow {
protected:
    RepaintTest() {
        h.clock.setPaintHandler([this] {
            if (!h.stage->needsPaint())
                return;
            const QRegion painted = OffscreenRenderer::repaint(screen, *h.stage);
            ++paints;
            wholePaints += painted == QRegion(screen.rect());
        });
    }
    ~RepaintTest() override { h.clock.setPaintHandler(nullptr); }

    // Where the screen differs from a fresh paint of the stage. Anti-aliasing under another clip
    // may round a few pixels differently, by a few levels, along an edge (the photo's partly
    // covered last row); anything the damage missed differs by far more, or over far more pixels.
    std::optional<QPoint> staleAt() {
        const QImage fresh = OffscreenRenderer::render(*h.stage);
        if (fresh.size() != screen.size())
            return QPoint(-1, -1);
        std::optional<QPoint> first;
        int differing = 0;
        for (int y = 0; y < fresh.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            for (int x = 0; x < fresh.width(); ++x) {
                const int levels = difference(a[x], b[x]);
                if (levels > ROUNDING_LEVELS)
                    return QPoint(x, y);
                if (levels > 2 && ++differing > ROUNDED_PIXELS)
                    return first;
                if (levels > 2 && !first)
                    first = QPoint(x, y);
            }
        }
        return std::nullopt;
    }

    static constexpr int ROUNDING_LEVELS = 8;
    static constexpr int ROUNDED_PIXELS = 32;

    QImage screen;
    int paints = 0;
    int wholePaints = 0;
};

TEST_F(RepaintTest, TheScreenShowsWhatAFreshPaintShowsAfterEveryEvent) {
    const std::uint64_t seed = testSeed("LUMENO_REPAINT_SEED");
    Monkey monkey(h, seed, {jpeg("landscape.jpg", 480, 360), jpeg("portrait.jpg", 400, 300, 6)},
                  writeFile("broken.jpg", "not a photo"));
    open(QDir(files.path()).filePath("landscape.jpg"));
    h.clock.advance(500);
    ASSERT_TRUE(h.model().currentBitmap());

    const int events = sanitizers::rounds(100, 40);
    for (int event = 1; event <= events; ++event) {
        Monkey::Action action = monkey.next();
        action.perform();
        const std::optional<QPoint> stale = staleAt();
        ASSERT_FALSE(stale) << "seed " << seed << ", event " << event << " (" << action.what
                            << "): the screen differs from a fresh paint at (" << stale->x() << ", "
                            << stale->y() << ")";
    }
    // Repainting everything would pass the comparison too; the point is that it is not done. A
    // resize, a photo opened or a dialog's dimming repaints the whole stage rightly, about one
    // paint in ten, a quarter for a seed that resizes often; a window that repaints all of
    // itself every time is at one in one.
    EXPECT_LT(wholePaints, paints / 2)
        << wholePaints << " of " << paints << " paints were of the whole stage";
}

} // namespace
} // namespace flows
