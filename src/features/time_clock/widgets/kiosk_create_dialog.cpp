/*
 * Collects a device name and an optional unit, then has the service create the kiosk. The create
 * button leads to create(), which reads the fields and passes the request to the SaveAction, the
 * part that locks the form and words a failure. showKioskCreateDialog() runs the dialog and
 * returns how it ended, passing along the flag for a lost answer.
 */
#include "features/time_clock/widgets/kiosk_create_dialog.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/time_clock/models/time_clock_error_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

// The first option has a null value and means all units; create() turns that null into an absent
// unit. Without a signed-in user it is the only option. A unit whose id cannot be read is left
// out, as it could not be sent, while one without a name is listed as "Unidade".
QList<AppSelectOption> unitOptions(const std::optional<QJsonObject>& user)
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todas as unidades") } };
    if (!user)
        return options;
    for (const QJsonObject& unit : readList(*user, u"units")) {
        if (const std::optional<QString> id = jsonIdAsString(unit.value(u"id")))
            options.append({ QVariant(*id), readText(unit, u"name", QStringLiteral("Unidade")) });
    }
    return options;
}

} // namespace

KioskCreateDialog::KioskCreateDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Novo dispositivo kiosk"), Sizing { .baseWidth = 760, .cap = 1100 })
    , m_name(new QLineEdit)
    , m_unit(new AppSelectField(QStringLiteral("Unidade (opcional)")))
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_createButton(makeFilledButton(QStringLiteral("Criar")))
{
    setObjectName(QStringLiteral("timeClockKioskCreateDialog"));
    m_name->setObjectName(QStringLiteral("time-clock-kiosk-name"));
    m_name->setPlaceholderText(QStringLiteral("Ex.: Tablet recepção"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Nome do dispositivo"), m_name));
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    m_unit->setOptions(unitOptions(user));
    m_unit->setManage(AppSelectManage {
        .onTap = [] { readProvider(appRouterProvider).push(QStringLiteral("/configuracoes?tab=unidades")); },
        .enabled = hasTenantPermission(user, QStringLiteral("settings.write")),
        .label = QStringLiteral("Gerenciar unidades") });
    fields()->addField(m_unit);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_createButton, &QPushButton::clicked, this, &KioskCreateDialog::create);
    setActions({ m_cancel, m_createButton });
    m_saveAction = new SaveAction(this, m_createButton, QStringLiteral("Erro ao criar o dispositivo"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording([](std::exception_ptr failure) {
        return timeClockErrorText(failure, QStringLiteral("Não foi possível criar o dispositivo."));
    });
    // Locks the inputs and Cancel during the request, so the form cannot drift from what was sent
    // or be cancelled half-way.
    m_saveAction->lockWhileSaving({ m_cancel, m_name, m_unit });
    // Waits for the event loop, so the focus is set after construction. With the field as context,
    // the timer lapses if the field is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

void KioskCreateDialog::create()
{
    // Trimmed first, so a name of blanks alone counts as empty.
    const QString name = m_name->text().trimmed();
    // Nothing to create: the dialog closes as if cancelled.
    if (name.isEmpty()) {
        reject();
        return;
    }
    const std::optional<QString> unitId
        = m_unit->value().isNull() ? std::nullopt : std::optional(m_unit->value().toString());
    // The captured values are read before the first suspension; afterwards the coroutine needs
    // only its local task, not the closure.
    m_saveAction->run([name, unitId]() -> QCoro::Task<> {
        QCoro::Task<QJsonObject> creating = readProvider(timeClockApiProvider).createTimeClockKiosk(name, unitId);
        co_await std::move(creating);
    });
}

std::shared_ptr<const bool> KioskCreateDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showKioskCreateDialog(QWidget* context)
{
    auto* dialog = new KioskCreateDialog(context);
    // Fetched while the dialog surely exists; as shared ownership, the flag can still be read
    // after the dialog is gone.
    std::shared_ptr<const bool> answerLost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, KioskCreateDialog::dialogKey, std::move(answerLost));
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_kiosk_create_dialog.cpp"
