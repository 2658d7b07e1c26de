/*
 * Works out the window's rectangle from the layer's size and the saved size and offset, keeping a
 * margin on all sides. The size is settled first, because the room left to move depends on it, and
 * the offset next, because the room left to grow depends on that.
 */
#include "core/widgets/floating_dock/floating_editor_window_geometry.h"

#include <algorithm>

namespace oravela {

namespace {

constexpr int floatingMargin = 12;
constexpr int floatingMinWidth = 420;
constexpr int floatingMinHeight = 320;

} // namespace

FloatingEditorWindowGeometry floatingEditorWindowGeometry(
    QSize layer, std::optional<QSize> savedSize, QPoint savedOffset)
{
    FloatingEditorWindowGeometry result;
    result.wide = layer.width() >= 1100;
    const int availableWidth = std::max(0, layer.width() - 2 * floatingMargin);
    const int availableHeight = std::max(0, layer.height() - 2 * floatingMargin);
    // A layer 1100 wide gives 682, raised to 720; one 1600 wide gives 992, cut to 980.
    int width = result.wide ? std::clamp(int(layer.width() * 0.62), 720, 980) : availableWidth;
    int height = availableHeight;
    if (savedSize) {
        width = savedSize->width();
        height = savedSize->height();
    }
    // The minimum gives way on a small layer: 300 wide leaves 276, so both bounds are 276 and
    // std::clamp keeps a valid range.
    width = std::clamp(width, std::min(floatingMinWidth, availableWidth), availableWidth);
    height = std::clamp(height, std::min(floatingMinHeight, availableHeight), availableHeight);
    result.largestOffset = QPoint(std::max(0, availableWidth - width), std::max(0, availableHeight - height));
    const QPoint offset = result.wide ? QPoint(std::clamp(savedOffset.x(), 0, result.largestOffset.x()),
                              std::clamp(savedOffset.y(), 0, result.largestOffset.y()))
                                      : QPoint(0, 0);
    // The right and bottom edges stay put while resizing, so an offset uses up room: 1376
    // available with an offset of 100 leaves 1276.
    result.largestResize = QSize(std::max(floatingMinWidth, availableWidth - offset.x()),
        std::max(floatingMinHeight, availableHeight - offset.y()));
    const int right = layer.width() - offset.x() - floatingMargin;
    const int bottom = layer.height() - offset.y() - floatingMargin;
    result.rect = QRect(right - width, bottom - height, width, height);
    return result;
}

} // namespace oravela
