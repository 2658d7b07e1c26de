/*
 * Fits a dialog's client size into the free screen area and places its frame there. Sizes coming
 * in are client sizes, while the rectangle from `placed` includes the window frame. Each axis is
 * handled separately by `placementStart`.
 */
#include "core/widgets/dialogs/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace oravela {

namespace {

int placementStart(int wanted, int length, int areaStart, int areaLength)
{
    // This also keeps the bounds of the clamp below in order, which std::clamp requires.
    if (length >= areaLength)
        return areaStart;
    return std::clamp(wanted, areaStart, areaStart + areaLength - length);
}

} // namespace

QSize DialogPlacement::fitted(QSize size, const QRect& available, const QMargins& frame)
{
    const QSize room(
        available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom());
    // A frame larger than the area would leave negative room, so the room is raised to zero first.
    return size.boundedTo(room.expandedTo(QSize(0, 0)));
}

QRect DialogPlacement::placed(QSize size, const QRect& host, const QRect& available, const QMargins& frame)
{
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    const QRect over = host.isEmpty() ? available : host;
    const QPoint centred(
        over.x() + (over.width() - outer.width()) / 2, over.y() + (over.height() - outer.height()) / 2);
    // For example, a 600 px wide frame over a host at x 1700, 400 wide, centres at 1600; an area
    // from 0 to 1920 pulls it back to 1320.
    return { placementStart(centred.x(), outer.width(), available.left(), available.width()),
        placementStart(centred.y(), outer.height(), available.top(), available.height()), outer.width(),
        outer.height() };
}

QRect DialogPlacement::availableFor(const QWidget* dialog)
{
    const QWidget* parent = dialog->parentWidget();
    const QWidget* host = parent ? parent->window() : dialog;
    QScreen* screen = host->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the area is an empty rectangle.
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace oravela
