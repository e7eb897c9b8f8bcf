/*
 * Stores a view's size in whole units: 10.9 by 20.5 reads back as 10 by 20.
 */
#include "lumeno/view/AbstractView.h"

namespace lumeno::view {

void AbstractView::setSize(double width, double height) {
    viewWidth_ = static_cast<int>(width);
    viewHeight_ = static_cast<int>(height);
}

} // namespace lumeno::view
