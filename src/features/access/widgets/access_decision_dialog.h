#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>

#include <functional>
#include <memory>

namespace oravela {

class AppSelectField;
class SaveAction;

// Answers one request: "Liberar acesso" with the level and duration the approver picks (the asked ones to
// start with), or "Negar". The dialog sends the answer itself and closes once the service stored it (true
// for a grant, false for a denial).
class AccessDecisionDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("accessDecision");

    AccessDecisionDialog(QWidget* context, QJsonObject request);

    AppSelectField* levelField() const { return m_level; }
    AppSelectField* durationField() const { return m_duration; }
    void decide(bool approve);
    // Whether an answer (grant or denial) was lost: it may be stored though the dialog is then left. Read
    // after the dialog is gone.
    std::function<bool()> answerLost() const;

private:
    QJsonObject m_request;
    AppSelectField* m_level;
    AppSelectField* m_duration;
    SaveAction* m_deny;
    SaveAction* m_approve;
};

} // namespace oravela
