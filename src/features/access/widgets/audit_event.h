#pragma once

#include "core/widgets/data/record_card_content.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// One audited action as the audit lists and the detail show it. The category decides the icon and colour
// (exact, case-sensitive names; anything else is neutral).
QString auditCategoryIconName(const QString& category);
QColor auditCategoryColor(const QString& category);
QString auditEventTitle(const QJsonObject& event);
// Who did it and when: "Ana · há 5 min" ("Sistema" without a user).
QString auditEventSubtitle(const QJsonObject& event);
QString auditEventActor(const QJsonObject& event);
// Only the value true counts.
bool auditEventWarned(const QJsonObject& event);

// The cards of an audit list: category circle, title, who and when, and "Advertência" for a warned action.
RecordCardContent auditEventCardContent();

QCoro::Task<> showAuditDetailSheet(QWidget* context, QJsonObject event);
// Opens the web dashboard's page `module` (a path below the dashboard's origin, never another address);
// nothing for an empty module, a notice when the desktop does not open it.
void openAuditModule(QWidget* context, const QString& module);

} // namespace oravela
