#pragma once

#include "features/appointment_form/plan/plan_session_rules.h"

#include <QColor>
#include <QString>

class QLayout;
class QLabel;
class QWidget;

namespace oravela {

class AppBadge;

// Small pieces the plan cards share.
QLabel* planText(const QString& text, QWidget* parent, const QColor& color = {}, bool bold = false);
QColor planToneColor(BadgeTone tone);
// `icon`: a registry name, none when empty.
AppBadge* addPlanBadge(QLayout* row, const PlanBadge& badge, QWidget* parent, const QString& icon = {});
// A row of parts that wraps onto more lines when the card is narrow.
QLayout* planWrapRow(QWidget* parent, QLayout* into);
// A rounded bar at `fraction` followed by its text.
QWidget* planProgressRow(double fraction, const QString& text, QWidget* parent, int barWidth = -1, int barHeight = 8);

} // namespace oravela
