/*
 * Asks which team member becomes responsible and tells three endings apart: dismissed, confirmed
 * with nobody, and confirmed with a member. The dialog closes with a string that is empty for
 * nobody, and askCrmAssignee() turns it into the nested optional its callers read.
 */
#include "features/crm/widgets/crm_assign_dialog.h"

#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/select/app_select_field.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

CrmAssignDialog::CrmAssignDialog(QWidget* context, const JsonList& members)
    : AppDialog(dialogParentFor(context))
    , m_member(new AppSelectField(QStringLiteral("Responsável")))
{
    setObjectName(QStringLiteral("crmAssignDialog"));
    setWindowTitle(QStringLiteral("Atribuir responsável"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 408)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Atribuir responsável")));
    m_member->setObjectName(QStringLiteral("crmAssignMember"));
    m_member->setOptions(memberSelectOptions(members));
    column->addWidget(m_member);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* assign = makeFilledButton(QStringLiteral("Atribuir"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(assign, &QPushButton::clicked, this, [this] {
        // A null value means nobody is chosen. It still closes with an answer, an empty string, so
        // that it differs from Cancelar, which rejects.
        const QVariant value = m_member->value();
        closeWith(value.isNull() ? QString() : value.toString());
    });
    column->addWidget(new DialogActions({ cancel, assign }));
}

QCoro::Task<std::optional<std::optional<QString>>> askCrmAssignee(QWidget* context, JsonList members)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmAssignDialog(context, members), CrmAssignDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer)
        co_return std::nullopt;
    const QString id = answer->toString();
    // The outer optional says whether the user confirmed, the inner one whom. Dismissed gives an
    // empty outer, "" a filled outer with an empty inner, and "42" fills both. The explicit outer
    // type matters: a bare nullopt for "" would read as dismissed.
    co_return std::optional<std::optional<QString>>(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

} // namespace oravela

#include "moc_crm_assign_dialog.cpp"
