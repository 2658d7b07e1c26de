/*
 * Builds the card of switches, selects and check boxes that edit the payment preferences held in
 * the tab's config. Each control starts from that config and sends nothing while it is built,
 * because its value is set before its handler is connected. On a change the handler reads the
 * config again, fills a PatientPaymentPreferences with the held `auto_charge_plans` and the one
 * changed field, and gives it to sendPreference(), which runs the update through the tab's
 * runChange(). The handlers hold the tab by reference, so the controls must not outlive it.
 */
#include "features/payment_settings/widgets/payment_preferences_card.h"

#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/payment_settings/models/patient_payments_rules.h"
#include "features/payment_settings/widgets/patient_payments_settings_tab.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Sends one preference; `auto_charge_plans` always goes with what the service holds unless it is the change.
void sendPreference(PatientPaymentsSettingsTab& tab, PatientPaymentPreferences preferences)
{
    // The task reads `guarded` and `preferences` from the closure after it resumes, so runChange()
    // has to keep the closure until the task ends. The tab itself is held by a guarded pointer,
    // since it may be destroyed while the request is under way.
    tab.runChange([guarded = QPointer(&tab), preferences]() -> QCoro::Task<> {
        // An exception from the update leaves the task here, before keepAccepted(), so a change
        // that failed is not kept as accepted.
        co_await readProvider(patientPaymentSettingsApiProvider).updatePatientPaymentSettings(preferences);
        // The controls unlock before the reload answers; the next change must not send the old values back.
        if (guarded)
            guarded->keepAccepted(patientPaymentSettingsFields(preferences));
    });
}

// The starting point of each change: only `auto_charge_plans` is filled in, as false when the
// config lacks it or holds no boolean. The other fields are left unset here, and the caller then
// writes the one that changed.
PatientPaymentPreferences preferencesOf(const QJsonObject& config)
{
    return { .autoChargePlans = config.value(u"auto_charge_plans").toBool(false) };
}

// The fallback is used whenever jsonWholePart() finds no number under the key, so the select still
// gets a value to show.
qint64 configNumber(const QJsonObject& config, QStringView key, qint64 fallback)
{
    return jsonWholePart(config.value(key)).value_or(fallback);
}

// `change` writes the switch's new value into the preferences after preferencesOf() has filled
// them, so it wins over the held value: with `auto_charge_plans` held as true, switching that row
// off sends false.
AppSwitchRow* preferenceSwitch(PatientPaymentsSettingsTab& tab, const QString& title, const QString& line, bool on,
    QWidget* parent, std::function<void(PatientPaymentPreferences&, bool)> change)
{
    auto* row = new AppSwitchRow(title, line, parent);
    // The held value is set before the connection below; after it, the toggled signal would send
    // the value straight back to the service.
    row->toggle()->setChecked(on);
    tab.lockedWhileBusy(row->toggle());
    QObject::connect(row->toggle(), &QAbstractButton::toggled, row, [&tab, change](bool value) {
        PatientPaymentPreferences preferences = preferencesOf(tab.config());
        change(preferences, value);
        sendPreference(tab, preferences);
    });
    return row;
}

// Works as preferenceSwitch() does, for a whole number picked from a list. The options go in
// first, then the value that picks one of them, and only then the handler that sends a choice.
AppSelectField* preferenceSelect(PatientPaymentsSettingsTab& tab, const QString& label, QList<AppSelectOption> options,
    qint64 value, QWidget* parent, std::function<void(PatientPaymentPreferences&, qint64)> change)
{
    auto* select = new AppSelectField(label, parent);
    select->setOptions(std::move(options));
    select->setValue(value);
    tab.lockedWhileBusy(select);
    QObject::connect(select, &AppSelectField::valueChanged, select, [&tab, change](const QVariant& chosen) {
        // An invalid variant carries no choice. Without this check toLongLong() would turn it into
        // 0, which for the retries is a real option, "Nenhuma".
        if (!chosen.isValid())
            return;
        PatientPaymentPreferences preferences = preferencesOf(tab.config());
        change(preferences, chosen.toLongLong());
        sendPreference(tab, preferences);
    });
    return select;
}

// Values from 1 to 12, kept as qint64 like the number the select is given; the single payment has
// its own wording, and n = 3 reads "Até 3x".
QList<AppSelectOption> installmentOptions()
{
    QList<AppSelectOption> options { { qint64(1), QStringLiteral("À vista (1x)") } };
    for (qint64 n = 2; n <= 12; ++n)
        options.append({ n, QStringLiteral("Até %1x").arg(n) });
    return options;
}

// Whole hours from 6 to 21, both included, padded to two digits: 6 reads "06:00" and 21 reads
// "21:00".
QList<AppSelectOption> hourOptions()
{
    QList<AppSelectOption> options;
    for (qint64 hour = 6; hour <= 21; ++hour)
        options.append({ hour, QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')) });
    return options;
}

// Values from 0 to 5. The first two are written out because the plural of the loop fits only from
// 2 on.
QList<AppSelectOption> retryOptions()
{
    QList<AppSelectOption> options { { qint64(0), QStringLiteral("Nenhuma") }, { qint64(1), QStringLiteral("1 dia") } };
    for (qint64 n = 2; n <= 5; ++n)
        options.append({ n, QStringLiteral("%1 dias").arg(n) });
    return options;
}

QLabel* preferenceHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName(QStringLiteral("paymentPreferenceHeading"));
    heading->setProperty("textRole", QStringLiteral("titleSmall"));
    return heading;
}

// Ticks each box by the methods read from the config while the card is built. The installment
// select is also decided at that moment, so ticking the credit card brings it up only when the
// card is built again.
void addMethodBoxes(PatientPaymentsSettingsTab& tab, QVBoxLayout* column, QWidget* inside)
{
    const QStringList accepted = acceptedPaymentMethods(tab.config());
    const QList<std::pair<QString, QString>> methods { { QStringLiteral("pix"), QStringLiteral("Pix") },
        { QStringLiteral("boleto"), QStringLiteral("Boleto") },
        { QStringLiteral("credit_card"), QStringLiteral("Cartão de crédito") } };
    for (const auto& [method, label] : methods) {
        auto* box = new QCheckBox(label, inside);
        box->setChecked(accepted.contains(method));
        tab.lockedWhileBusy(box);
        QObject::connect(box, &QCheckBox::toggled, box, [&tab, box, method](bool ticked) {
            // The new list starts from the tab's config at the time of the click, not from
            // `accepted`, which dates from the building of the card and may lack a change taken in
            // since then.
            const std::optional<QStringList> next
                = toggledPaymentMethods(acceptedPaymentMethods(tab.config()), method, ticked);
            // No list means that the change would leave no accepted method: the box is ticked
            // again, the user is told why, and nothing is sent.
            if (!next) {
                // With its signals blocked, the box does not run this handler a second time for
                // the tick that is put back.
                const QSignalBlocker quiet(box);
                box->setChecked(true);
                AppNotice::info(box, QStringLiteral("Mantenha pelo menos um meio de pagamento aceito."));
                return;
            }
            PatientPaymentPreferences preferences = preferencesOf(tab.config());
            preferences.acceptedMethods = *next;
            sendPreference(tab, preferences);
        });
        column->addWidget(box);
    }
    if (accepted.contains(QStringLiteral("credit_card"))) {
        column->addWidget(preferenceSelect(tab, QStringLiteral("Parcelamento máximo no cartão"), installmentOptions(),
            configNumber(tab.config(), u"max_installments", 12), inside,
            [](PatientPaymentPreferences& p, qint64 n) { p.maxInstallments = n; }));
    }
}

// The hour and the retries share one line in equal widths. A config without these keys shows
// "09:00", "2 dias" and the switch on, from the fallbacks 9, 2 and true.
void addCollectionSection(PatientPaymentsSettingsTab& tab, QVBoxLayout* column, QWidget* inside)
{
    const QJsonObject& config = tab.config();
    auto* pair = new QWidget(inside);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(preferenceSelect(tab, QStringLiteral("Horário da cobrança"), hourOptions(),
                       configNumber(config, u"charge_hour", 9), pair,
                       [](PatientPaymentPreferences& p, qint64 hour) { p.chargeHour = hour; }),
        1);
    row->addWidget(preferenceSelect(tab, QStringLiteral("Recobranças após o vencimento"), retryOptions(),
                       configNumber(config, u"dunning_retries", 2), pair,
                       [](PatientPaymentPreferences& p, qint64 n) { p.dunningRetries = n; }),
        1);
    column->addWidget(pair);
    column->addWidget(preferenceSwitch(tab, QStringLiteral("Cartão recusado: enviar outras opções na hora"),
        QStringLiteral("Se o débito no cartão salvo falhar, o paciente recebe no WhatsApp o link de pagamento com as "
                       "outras formas aceitas."),
        config.value(u"failover_whatsapp").toBool(true), inside,
        [](PatientPaymentPreferences& p, bool on) { p.failoverWhatsapp = on; }));
}

} // namespace

QWidget* buildPaymentPreferencesCard(PatientPaymentsSettingsTab& tab, QWidget* parent)
{
    const PaymentSettingsCard card = makePaymentSettingsCard(parent);
    card.card->setObjectName(QStringLiteral("patientPaymentsPreferences"));
    QWidget* inside = card.column->parentWidget();
    const QJsonObject& config = tab.config();
    card.column->addWidget(paymentCardTitle(QStringLiteral("tune"), QStringLiteral("Preferências"), inside));
    card.column->addWidget(preferenceSwitch(tab, QStringLiteral("Cobrar automaticamente vendas de plano"),
        QStringLiteral("Ao definir o pagamento de um plano de tratamento, gera a cobrança do paciente (Pix/boleto) "
                       "automaticamente na conta padrão."),
        config.value(u"auto_charge_plans").toBool(false), inside,
        [](PatientPaymentPreferences& p, bool on) { p.autoChargePlans = on; }));
    // A fee that is 0, missing or not a number leaves the switch out, as there would be no amount
    // to pass on to the patient.
    const double fee = config.value(u"platform_fee_percent").toDouble(0);
    if (fee > 0) {
        card.column->addWidget(preferenceSwitch(tab, QStringLiteral("Repassar a taxa da plataforma ao paciente"),
            QStringLiteral("A cobrança sai acrescida da taxa de %1% e a clínica recebe o valor cheio. Desligado, a "
                           "taxa é descontada do que a clínica recebe.")
                .arg(formatFeePercent(fee)),
            config.value(u"patient_pays_fee").toBool(false), inside,
            [](PatientPaymentPreferences& p, bool on) { p.patientPaysFee = on; }));
    }
    card.column->addWidget(new DividerLine(inside));
    card.column->addWidget(preferenceHeading(QStringLiteral("Link de pagamento"), inside));
    card.column->addWidget(mutedPaymentText(
        QStringLiteral("Na página de pagamento que o paciente abre, ele escolhe entre os meios aceitos abaixo."), 12,
        inside));
    addMethodBoxes(tab, card.column, inside);
    card.column->addWidget(new DividerLine(inside));
    card.column->addWidget(preferenceHeading(QStringLiteral("Cobrança automática"), inside));
    card.column->addWidget(mutedPaymentText(
        QStringLiteral("Vale para o débito no cartão salvo, as recobranças e os lembretes por WhatsApp."), 12, inside));
    addCollectionSection(tab, card.column, inside);
    return card.card;
}

} // namespace oravela
