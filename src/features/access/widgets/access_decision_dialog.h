#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>

namespace oravela {

class AppSelectField;
class SaveAction;

// An approver's answer to one access request: grant it, with a level and duration that may differ from
// what was asked, or deny it. The answer is sent from the dialog, which closes only once the service took
// it (true for a grant, false for a denial).
class AccessDecisionDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("accessDecision");

    AccessDecisionDialog(QWidget* context, QJsonObject request);

    AppSelectField* levelField() const { return m_level; }
    AppSelectField* durationField() const { return m_duration; }
    void decide(bool approve);

private:
    QJsonObject m_request;
    AppSelectField* m_level;
    AppSelectField* m_duration;
    SaveAction* m_deny;
    SaveAction* m_approve;
};

} // namespace oravela
