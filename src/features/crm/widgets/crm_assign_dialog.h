#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

namespace oravela {

class AppSelectField;

// "Atribuir responsável": one member, or "Ninguém" to leave the leads without one.
class CrmAssignDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the member's id, an empty text for nobody.
    static inline const QString dialogKey = QStringLiteral("crmAssign");

    CrmAssignDialog(QWidget* context, const JsonList& members);

    AppSelectField* memberSelect() const { return m_member; }

private:
    AppSelectField* m_member;
};

// Confirmed: the chosen member id, or none for "Ninguém"; not confirmed: nothing at all.
QCoro::Task<std::optional<std::optional<QString>>> askCrmAssignee(QWidget* context, JsonList members);

} // namespace oravela
