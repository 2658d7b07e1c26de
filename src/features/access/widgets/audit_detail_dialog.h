#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>

namespace oravela {

// The whole of one audited action: its sentence, the warning it was done under, the detail rows, who,
// when and from where, and the dashboard page it points to.
class AuditDetailDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("auditDetail");

    AuditDetailDialog(QJsonObject event, QWidget* context);

private:
    QWidget* buildWarning();
    QWidget* buildDetails();
    QWidget* buildLink(const QJsonObject& link);

    QJsonObject m_event;
};

} // namespace oravela
