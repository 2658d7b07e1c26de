#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace oravela {

class AppSurfaceCard;

// The small pieces every dashboard card is made of.
AppSurfaceCard* makeDashboardCard(QWidget* parent);
QLabel* dashboardTitle(const QString& text, QWidget* parent);
QLabel* dashboardMuted(const QString& text, QWidget* parent);
QLabel* dashboardIcon(const QString& iconName, const QColor& color, int size, QWidget* parent);

} // namespace oravela
