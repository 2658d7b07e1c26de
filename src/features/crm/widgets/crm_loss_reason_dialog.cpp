/*
 * Asks why a lead was lost and gives back the reason as text. showCrmLossReasonDialog first reads
 * the dashboard, which carries the clinic's reasons, then opens the dialog and waits for its
 * answer. Inside the select, two marker values stand for the fixed options, and confirm turns them
 * into the text the caller gets.
 */
#include "features/crm/widgets/crm_loss_reason_dialog.h"

#include "core/api/crm/crm_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/crm_dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

// A clinic's reason is its own value in the select, so the fixed options need values that don't
// look like a reason someone would type. confirm compares against both.
const QString crmNoReason = QStringLiteral("__none__");
const QString crmOtherReason = QStringLiteral("__other__");

} // namespace

CrmLossReasonDialog::CrmLossReasonDialog(QWidget* context, const QStringList& reasons)
    : AppFormDialog(context, QStringLiteral("Motivo da perda"), Sizing { .requestedWidth = 440, .heightFraction = 0.6 })
{
    setObjectName(QStringLiteral("crmLossReasonDialog"));
    fields()->setTwoColumns(false);
    m_select = new AppSelectField(QStringLiteral("Motivo (opcional)"));
    m_select->setObjectName(QStringLiteral("crmLossReasonSelect"));
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Não informar"), crmNoReason) };
    for (const QString& reason : reasons)
        options.append(labeledValueOption(reason, reason));
    options.append(labeledValueOption(QStringLiteral("Outro"), crmOtherReason));
    m_select->setOptions(options);
    m_select->setValue(crmNoReason);
    fields()->addFullWidthField(m_select);
    m_other = new QLineEdit;
    m_other->setObjectName(QStringLiteral("crmLossReasonOther"));
    m_other->setMaxLength(255);
    m_otherFrame = new AppFieldFrame(QStringLiteral("Qual motivo?"), m_other);
    // The choice is read when the form is validated, not when this is set. Any choice but
    // \"Outro\" passes, even with text left in the hidden field; with \"Outro\", spaces alone
    // count as empty.
    m_otherFrame->setValidator([this]() -> std::optional<QString> {
        if (m_select->value().toString() == crmOtherReason && m_other->text().trimmed().isEmpty())
            return QStringLiteral("Descreva o motivo.");
        return std::nullopt;
    });
    // Matches the starting choice, \"Não informar\". Later changes of the choice show or hide the
    // frame.
    m_otherFrame->hide();
    fields()->addFullWidthField(m_otherFrame);
    connect(m_select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_select->setValue(value);
        m_otherFrame->setVisible(value.toString() == crmOtherReason);
        // isVisible is also false while the dialog itself is not on screen, so the focus moves
        // only when the field can really be seen.
        if (m_otherFrame->isVisible())
            m_other->setFocus(Qt::OtherFocusReason);
    });
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* lost = makeFilledButton(QStringLiteral("Marcar como perdido"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lost, &QPushButton::clicked, this, &CrmLossReasonDialog::confirm);
    setActions({ cancel, lost });
}

void CrmLossReasonDialog::confirm()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    const QString choice = m_select->value().toString();
    // \"Outro\" with \" Mudou de cidade \" typed answers \"Mudou de cidade\"; \"Não informar\"
    // answers the empty text, and a clinic reason answers itself.
    if (choice == crmOtherReason)
        closeWith(m_other->text().trimmed());
    else
        closeWith(choice == crmNoReason ? QString() : choice);
}

QCoro::Task<std::optional<QString>> showCrmLossReasonDialog(QWidget* context)
{
    // The widget may be destroyed while the dashboard is being read. The pointer then turns null,
    // which is why it is tested after the wait and before each use.
    QPointer<QWidget> view(context);
    QJsonObject dashboard;
    try {
        QCoro::Task<QJsonObject> reading = readProvider(crmApiProvider).getCrmDashboard();
        auto awaitedDashboard = co_await std::move(reading);
        dashboard = std::move(awaitedDashboard);
    } catch (...) {
        if (view)
            AppNotice::info(view, QStringLiteral("Não foi possível carregar os motivos. Tente novamente."));
        // A failed read gives the same result as a cancel, so the caller goes on only when it
        // holds a reason.
        co_return std::nullopt;
    }
    if (!view)
        co_return std::nullopt;
    QStringList reasons;
    // A missing or wrongly typed field reads as an empty array, and the dialog then opens with
    // just its two fixed options. Blank entries are left out; the others keep their text
    // untrimmed.
    for (const QJsonValue& reason : dashboard.value(u"loss_reason_options").toArray()) {
        if (reason.isString() && !reason.toString().trimmed().isEmpty())
            reasons.append(reason.toString());
    }
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmLossReasonDialog(view, reasons), CrmLossReasonDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // No value means the dialog was left. An empty text is a real answer, so callers must test for
    // the value and not for emptiness.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_crm_loss_reason_dialog.cpp"
