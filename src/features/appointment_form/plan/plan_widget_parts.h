#pragma once

#include "features/appointment_form/plan/plan_session_rules.h"

#include <QColor>
#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

namespace oravela {

// Small pieces the plan cards share.
QLabel* planText(const QString& text, QWidget* parent, const QColor& color = {}, bool bold = false);
QColor planToneColor(BadgeTone tone);
void addPlanBadge(QBoxLayout* row, const PlanBadge& badge, QWidget* parent, AppIconKind icon = AppIconKind::check,
    bool withIcon = false);
// A rounded bar at `fraction` followed by its text.
QWidget* planProgressRow(double fraction, const QString& text, QWidget* parent, int barWidth = -1, int barHeight = 8);

} // namespace oravela
