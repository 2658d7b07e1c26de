#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QWidget;

namespace oravela {

// How a reminders banner looks: a box lightly tinted and bordered in one colour, its mark in that colour.
struct TintedMarkBannerLook
{
    QString name;
    QString markName;
    QString icon;
    QColor color;
    int iconSize = 18;
    qreal fillAlpha = 0.06;
    qreal borderAlpha = 0.3;
};

// The banner: the mark at the top left, then `text` taking the rest of the line.
QFrame* tintedMarkBanner(const TintedMarkBannerLook& look, QWidget* text, QWidget* parent);

} // namespace oravela
