#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace oravela {

// Where the floating editor's window sits in its layer, and how far it may move and grow.
struct FloatingEditorWindowGeometry
{
    bool wide = false;
    QRect rect;
    QPoint largestOffset;
    QSize largestResize;
};

// `savedSize` is the size the user gave the window; `savedOffset` its distance from the layer's
// bottom-right corner (both shared by every floating editor).
FloatingEditorWindowGeometry floatingEditorWindowGeometry(
    QSize layer, std::optional<QSize> savedSize, QPoint savedOffset);

} // namespace oravela
