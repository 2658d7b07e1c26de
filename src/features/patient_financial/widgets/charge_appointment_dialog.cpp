/*
 * Shows a form that posts one charge for an appointment, prefilled from the appointment itself.
 * The three posting buttons share one path: validate the fields, build the JSON body, note in the
 * shared outcome what should follow, then hand the request to the save action. The request writes
 * its result into that same outcome, which is how the code that opened the dialog can learn of the
 * new entry, a lost answer and the chosen follow-up. Receiving or sending the charge is not done
 * here, only flagged.
 */
#include "features/patient_financial/widgets/charge_appointment_dialog.h"

#include "core/api/financial/financial_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/select/app_select_field.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

QString serviceName(const QJsonObject& appointment)
{
    const QString service = readText(appointment, u"service");
    return service.isEmpty() ? QStringLiteral("Atendimento") : service;
}

QList<AppSelectOption> methodOptions()
{
    // The first option carries an invalid QVariant, which the request body reads as no method
    // chosen. The other values are sent as they stand, so changing a key changes what the service
    // receives.
    return { { QVariant(), QStringLiteral("Não informada") },
        { QStringLiteral("dinheiro"), QStringLiteral("Dinheiro") }, { QStringLiteral("pix"), QStringLiteral("PIX") },
        { QStringLiteral("credit_card"), QStringLiteral("Cartão de crédito") },
        { QStringLiteral("debit_card"), QStringLiteral("Cartão de débito") },
        { QStringLiteral("boleto"), QStringLiteral("Boleto") },
        { QStringLiteral("bank_transfer"), QStringLiteral("Transferência") },
        { QStringLiteral("cheque"), QStringLiteral("Cheque") } };
}

} // namespace

// Runs without touching the dialog: the body and the outcome are taken by value and so live in the
// coroutine frame, even if the dialog goes away while the request is under way.
QCoro::Task<> ChargeAppointmentDialog::createEntry(
    const FinancialApi* api, QJsonObject sent, std::shared_ptr<ChargeOutcome> outcome)
{
    auto task = api->createFinancialEntry(sent);
    QJsonObject reply;
    try {
        auto awaitedReply = co_await std::move(task);
        reply = std::move(awaitedReply);
    } catch (...) {
        // Records whether the failure leaves open that the charge was created, then rethrows so
        // that the awaiting side still sees the error.
        outcome->answerLost = isOutcomeUnknown(std::current_exception());
        throw;
    }
    // A retry that succeeds clears the mark left by an earlier attempt whose answer was lost.
    outcome->answerLost = false;
    outcome->entry = readMap(reply, u"entry");
}

std::optional<QDate> unchargedAppointmentDay(const QJsonObject& appointment)
{
    return serviceClinicDay(appointment.value(u"starts_at"));
}

QString unchargedAppointmentDescription(const QJsonObject& appointment)
{
    const std::optional<QDate> day = unchargedAppointmentDay(appointment);
    const QString service = serviceName(appointment);
    // Both values go into one arg() call, so a percent marker inside a service name is not
    // replaced by the day. A service "Limpeza" on the fifth of March starts as "Limpeza - 05/03/";
    // without a day the service name stands alone.
    return day ? QStringLiteral("%1 - %2").arg(service, day->toString(QStringLiteral("dd/MM/yyyy"))) : service;
}

ChargeAppointmentDialog::ChargeAppointmentDialog(QWidget* context, QJsonObject appointment, JsonList incomeCategories,
    QString patientId, QDate today, std::shared_ptr<ChargeOutcome> outcome)
    : AppFormDialog(context, QStringLiteral("Lançar cobrança"), FormDialogSizing { 760, 1100 })
    , m_appointment(std::move(appointment))
    , m_categories(std::move(incomeCategories))
    , m_patientId(std::move(patientId))
    , m_outcome(std::move(outcome))
    , m_dueDay(today)
{
    setObjectName(QStringLiteral("chargeAppointmentDialog"));
    // Reads the member, because the constructor parameter has already been moved from.
    m_description = new QLineEdit(unchargedAppointmentDescription(m_appointment));
    m_description->setObjectName(QStringLiteral("chargeDescription"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Descrição"), m_description));

    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("chargeAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    // The value arrives in whole cents and is shown in currency units, so 15050 becomes 150.5
    // before formatting. An appointment without a value leaves the field empty.
    const std::optional<qint64> value = jsonWholePart(m_appointment.value(u"value_cents"));
    if (value)
        setMaskedText(m_amount, AppMasks::formatCurrency(double(*value) / 100.0));
    auto* amount = new AppFieldFrame(QStringLiteral("Valor (R$)"), m_amount);
    // Refuses unreadable text, zero and negative amounts, so a prefilled value of 0 has to be
    // changed before the charge can be posted.
    amount->setValidator([edit = m_amount]() -> std::optional<QString> {
        const std::optional<qint64> cents = AppMasks::parseCurrencyCents(edit->text());
        if (!cents || *cents <= 0)
            return QStringLiteral("Informe um valor válido.");
        return std::nullopt;
    });
    fields()->addField(amount);

    m_due = new AppDateField(QStringLiteral("Vencimento"));
    m_due->setObjectName(QStringLiteral("chargeDue"));
    m_due->setLimits(today.addDays(-365), today.addDays(730));
    m_due->setValue(today);
    // A charge always has a due day: clearing the field puts back the last one.
    connect(m_due, &AppDateField::valueChanged, this, [this](QDate day) {
        if (day.isValid())
            m_dueDay = day;
        else
            m_due->setValue(m_dueDay);
    });
    fields()->addField(m_due);

    m_category = new AppSelectField(QStringLiteral("Categoria"));
    m_category->setObjectName(QStringLiteral("chargeCategory"));
    QList<AppSelectOption> categories;
    for (const QJsonObject& category : m_categories)
        categories.append({ jsonIdAsString(category.value(u"id")).value_or(QString()), readText(category, u"name") });
    m_category->setOptions(categories);
    // Preselects the first category, the same one the request body falls back to when the
    // selection is empty.
    if (!categories.isEmpty())
        m_category->setValue(categories.first().value);
    fields()->addField(m_category);

    m_method = new AppSelectField(QStringLiteral("Forma de pagamento"));
    m_method->setObjectName(QStringLiteral("chargeMethod"));
    m_method->setOptions(methodOptions());
    fields()->addField(m_method);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* send = makeOutlinedButton(QStringLiteral("Lançar e enviar"));
    send->setObjectName(QStringLiteral("chargeAndSend"));
    send->setIcon(appIcon(AppIconKind::qrCode, appColors().sage600, 18));
    QPushButton* receive = makeOutlinedButton(QStringLiteral("Lançar e receber"));
    receive->setObjectName(QStringLiteral("chargeAndReceive"));
    receive->setIcon(appIcon(AppIconKind::payments, appColors().sage600, 18));
    QPushButton* save = makeFilledButton(QStringLiteral("Lançar"));
    save->setObjectName(QStringLiteral("chargeSave"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    // The two flags are receive now and send charge, in that order. All three buttons create the
    // same entry and differ only in these flags; the plain save sets neither.
    connect(send, &QPushButton::clicked, this, [this] { post(false, true); });
    connect(receive, &QPushButton::clicked, this, [this] { post(true, false); });
    connect(save, &QPushButton::clicked, this, [this] { post(false, false); });
    setActions({ cancel, send, receive, save });
    m_saveAction = new SaveAction(this, save, QStringLiteral("Erro ao lançar cobrança"));
    // What is typed while the charge travels would close away unsent.
    m_saveAction->lockWhileSaving({ cancel, send, receive, m_description, m_amount, m_due, m_category, m_method });
    // With no known value the amount is what the user must supply, so typing starts there.
    if (!value)
        m_amount->setFocus();
}

// Builds the request from the current fields, or gives nothing when the amount is not above zero.
// The amount is checked again here, so the method does not rely on the validator having run.
std::optional<QJsonObject> ChargeAppointmentDialog::body() const
{
    const std::optional<qint64> cents = AppMasks::parseCurrencyCents(m_amount->text());
    if (!cents || *cents <= 0)
        return std::nullopt;
    QString category = m_category->value().toString();
    if (category.isEmpty() && !m_categories.isEmpty())
        category = jsonIdAsString(m_categories.first().value(u"id")).value_or(QString());
    const QString description = m_description->text().trimmed();
    // The due day comes from the remembered day rather than the field, so it stays valid while the
    // field is being cleared. It is sent in ISO form, and a description of only spaces is replaced
    // by the default word.
    QJsonObject sent { { "category_id", category },
        { "description", description.isEmpty() ? QStringLiteral("Atendimento") : description },
        { "amount_cents", *cents }, { "due_date", m_dueDay.toString(Qt::ISODate) } };
    // An invalid QVariant turns into an empty string, so "Não informada" leaves the key out
    // instead of sending it empty.
    const QString method = m_method->value().toString();
    if (!method.isEmpty())
        sent.insert(QStringLiteral("payment_method"), method);
    // Ids go back as the service keys them (8, not "8").
    sent.insert(QStringLiteral("patient_id"), jsonIdValue(m_patientId));
    sent.insert(
        QStringLiteral("appointment_id"), jsonIdValue(jsonIdAsString(m_appointment.value(u"id")).value_or(QString())));
    return sent;
}

void ChargeAppointmentDialog::post(bool receiveNow, bool sendCharge)
{
    // Runs first so that the user is taken to the faulty field; the empty body check below would
    // only return silently.
    if (!validateAndScrollToFirstError(fields()))
        return;
    const std::optional<QJsonObject> sent = body();
    if (!sent)
        return;
    // Set before the request starts, so the choice is already in place when the reply is stored.
    // Trying again with another button overwrites both flags.
    m_outcome->receiveNow = receiveNow;
    m_outcome->sendCharge = sendCharge;
    const FinancialApi& api = readProvider(financialApiProvider);
    // The lambda holds its own copy of the body and a share of the outcome, and does not capture
    // the dialog.
    m_saveAction->run([&api, sent = *sent, outcome = m_outcome] { return createEntry(&api, sent, outcome); });
}

} // namespace oravela

#include "moc_charge_appointment_dialog.cpp"
