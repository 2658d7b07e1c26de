/*
 * Edits one insurance card in a form whose insurer list arrives after the form is already on
 * screen. The chosen insurer lives in m_insurerId as text, and the picker, the number's helper
 * text and the request body all follow it. The constructor builds the fields, draws the loading
 * state, starts the load and then keeps the body of the untouched form in m_opened. Saving
 * compares the form with that copy, so it must be taken after the fields are filled and before the
 * user can type.
 */
#include "features/convenios/widgets/insurance_card_form_dialog.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/api/tiss/tiss_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/models/insurance_card_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

// No card becomes an empty object, which the rest of the class reads as a new card. m_insurerId is
// read from m_card, so m_card has to stay declared before it in the class.
InsuranceCardFormDialog::InsuranceCardFormDialog(QWidget* context, QString patientId, std::optional<QJsonObject> card)
    : AppFormDialog(context, card ? QStringLiteral("Editar carteirinha") : QStringLiteral("Nova carteirinha"),
        Sizing { .baseWidth = 760, .cap = 1100 })
    , m_patientId(std::move(patientId))
    , m_card(card.value_or(QJsonObject()))
    , m_insurerId(jsonIdAsString(m_card.value(u"health_insurer_id")))
{
    setObjectName(QStringLiteral("insuranceCardFormDialog"));
    buildFields();
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"));
    m_saveButton->setObjectName(QStringLiteral("insuranceCardSave"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_saveButton, &QPushButton::clicked, this, &InsuranceCardFormDialog::save);
    setActions({ cancel, m_saveButton });
    // Has to exist before showInsurers runs, because refreshSaveButton asks it whether a save is
    // under way.
    m_saveAction = new SaveAction(this, m_saveButton, QString());
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível salvar a carteirinha."));
    });
    // What is typed while the save travels would go unsaved when the dialog closes.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    // The end of a save unlocks the button; the insurer list still decides whether it may be pressed.
    connect(m_saveAction, &SaveAction::savingChanged, this, &InsuranceCardFormDialog::refreshSaveButton);
    // Draws the waiting state first: nothing is loaded, so the picker is visible but disabled and
    // says "Carregando…".
    showInsurers();
    loadInsurers();
    m_opened = body();
}

InsuranceCardFormDialog::~InsuranceCardFormDialog() = default;

// The id key alone decides: a card object without it is sent as a new card, even when other fields
// are filled in.
bool InsuranceCardFormDialog::isEditing() const { return m_card.contains(u"id"); }

void InsuranceCardFormDialog::buildFields()
{
    FormFieldGrid* grid = fields();
    m_insurersFailure = new QLabel;
    m_insurersFailure->setObjectName(QStringLiteral("insuranceCardInsurersError"));
    m_insurersFailure->setTextFormat(Qt::PlainText);
    m_insurersFailure->setWordWrap(true);
    m_insurersFailure->setProperty("textRole", QStringLiteral("danger"));
    grid->addFullWidthField(m_insurersFailure);

    m_noInsurers = new QWidget;
    m_noInsurers->setObjectName(QStringLiteral("insuranceCardNoInsurers"));
    auto* column = new QVBoxLayout(m_noInsurers);
    column->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(QStringLiteral("Nenhum convênio ativo. Os convênios da clínica se cadastram em "
                                           "Configurações › Convênios."),
        m_noInsurers);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* open = makeTextButton(QStringLiteral("Abrir Configurações › Convênios"), m_noInsurers);
    open->setIcon(themedIcon(u"settings", appColors().sage700));
    connect(open, &QPushButton::clicked, this, &InsuranceCardFormDialog::openInsurersSettings);
    column->addWidget(open, 0, Qt::AlignLeft);
    grid->addFullWidthField(m_noInsurers);

    m_insurer = new AppSelectField(QStringLiteral("Convênio"));
    m_insurer->setObjectName(QStringLiteral("insuranceCardInsurer"));
    m_insurer->setSortByLabel(true);
    // Checks m_insurerId and not the value handed in, so validation and the request body judge the
    // same choice.
    m_insurer->setValidator([this](const QVariant&) -> std::optional<QString> {
        if (!m_insurerId)
            return QStringLiteral("Escolha o convênio");
        return std::nullopt;
    });
    connect(m_insurer, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_insurerId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        refreshNumberHelper();
    });

    // Only a JSON true hides the number; a missing key or another type counts as visible. A hidden
    // number starts blank, and the validator below then lets the blank pass, as the user cannot
    // retype what they are not shown.
    const bool hidden = m_card.value(u"card_number_hidden") == QJsonValue(true);
    m_number = new QLineEdit(hidden ? QString() : readText(m_card, u"card_number"));
    m_number->setObjectName(QStringLiteral("insuranceCardNumber"));
    m_numberFrame = new AppFieldFrame(QStringLiteral("Número da carteirinha"), m_number);
    m_numberFrame->setValidator([this, hidden]() -> std::optional<QString> {
        if (!hidden && m_number->text().trimmed().isEmpty())
            return QStringLiteral("Informe o número da carteirinha");
        return std::nullopt;
    });
    grid->addFieldRow({ m_insurer, m_numberFrame });

    m_plan = new QLineEdit(readText(m_card, u"plan_name"));
    m_plan->setObjectName(QStringLiteral("insuranceCardPlan"));
    m_validity = new AppDateField(QStringLiteral("Validade"));
    m_validity->setObjectName(QStringLiteral("insuranceCardValidity"));
    m_validity->setHint(QStringLiteral("Sem validade"));
    // A card without a date gives a null QDate, and the field stands for "Sem validade".
    m_validity->setValue(insuranceCardValidUntil(m_card).value_or(QDate()));
    grid->addFieldRow({ new AppFieldFrame(QStringLiteral("Plano"), m_plan), m_validity });
    // A new card has no switch, so m_active stays null and values() takes the card as active.
    if (isEditing()) {
        auto* active = new AppSwitchRow(QStringLiteral("Ativa"),
            QStringLiteral("Carteirinha inativa fica no histórico e não vale para novos atendimentos."), nullptr);
        m_active = active->toggle();
        m_active->setObjectName(QStringLiteral("insuranceCardActive"));
        // Only an explicit false switches it off; a card with "is_active" missing or null opens as
        // active.
        m_active->setChecked(m_card.value(u"is_active") != QJsonValue(false));
        grid->addFullWidthField(active);
    }
    refreshNumberHelper();
}

// Runs once, from the constructor. After a failure m_insurersError is not cleared again, so this
// dialog stays without a picker and with saving off until it is opened anew. The callbacks are
// tied to the dialog's life and so may use its members.
void InsuranceCardFormDialog::loadInsurers()
{
    whileAlive(
        this, readProvider(tissApiProvider).getHealthInsurerOptions(),
        [this](JsonList insurers) {
            // A card of an insurer no longer offered keeps it.
            if (m_insurerId && !recordWithId(insurers, m_insurerId)) {
                const QString name = readText(m_card, u"insurer_name");
                insurers.append(QJsonObject { { "id", m_card.value(u"health_insurer_id") },
                    { "name", name.isEmpty() ? QStringLiteral("Convênio desativado") : name } });
            }
            m_insurers = std::move(insurers);
            showInsurers();
        },
        [this](std::exception_ptr error) {
            m_insurersError = messageFromError(error, QStringLiteral("Não foi possível carregar os convênios."));
            showInsurers();
        });
}

// Shows exactly one of three things: the failure, the notice that there are no insurers, or the
// picker. An unset m_insurers means still loading and is not the same as an empty list, which
// brings the notice.
void InsuranceCardFormDialog::showInsurers()
{
    const bool failed = !m_insurersError.isEmpty();
    const bool none = m_insurers && m_insurers->isEmpty();
    m_insurersFailure->setText(m_insurersError);
    m_insurersFailure->setVisible(failed);
    m_noInsurers->setVisible(!failed && none);
    m_insurer->setVisible(!failed && !none);
    QList<AppSelectOption> options;
    // Ids become text because m_insurerId is text: an insurer with the number 12 is offered as
    // "12" and so matches the choice.
    for (const QJsonObject& insurer : m_insurers.value_or(JsonList {}))
        options.append({ jsonIdAsString(insurer.value(u"id")).value_or(QString()), readText(insurer, u"name") });
    m_insurer->setOptions(options);
    m_insurer->setValue(m_insurerId ? QVariant(*m_insurerId) : QVariant());
    m_insurer->setPlaceholder(m_insurers ? QStringLiteral("Escolha o convênio") : QStringLiteral("Carregando…"));
    m_insurer->setEnabled(m_insurers.has_value());
    refreshSaveButton();
    refreshNumberHelper();
}

// Called whenever a save starts or ends and whenever the list changes, since either alone could
// switch the button on too early. While the list is still loading the button stays on, so an
// edited card can be saved with the insurer it already has.
void InsuranceCardFormDialog::refreshSaveButton()
{
    const bool none = m_insurers && m_insurers->isEmpty();
    m_saveButton->setEnabled(!m_saveAction->isSaving() && m_insurersError.isEmpty() && !none);
}

// The hidden number's text wins over the format hint, since the user has to know that blank keeps
// the stored number. Otherwise the hint follows the chosen insurer: a mask of "000-000" shows
// "Formato: 000-000". An insurer without a mask clears the text, so the hint of the one chosen
// before does not linger.
void InsuranceCardFormDialog::refreshNumberHelper()
{
    if (m_card.value(u"card_number_hidden") == QJsonValue(true)) {
        m_numberFrame->setHelperText(
            QStringLiteral("Número oculto para o seu perfil. Em branco, fica o que está gravado."), 2);
        return;
    }
    const std::optional<QJsonObject> chosen = recordWithId(m_insurers.value_or(JsonList {}), m_insurerId);
    const QString mask = chosen ? readText(*chosen, u"card_mask").trimmed() : QString();
    m_numberFrame->setHelperText(mask.isEmpty() ? QString() : QStringLiteral("Formato: ") + mask, 1);
}

// Closes as not saved before the page changes, so the dialog does not stay over the settings. The
// navigation uses no member of the dialog.
void InsuranceCardFormDialog::openInsurersSettings()
{
    closeWith(false);
    readProvider(appRouterProvider).go(QStringLiteral("/configuracoes?tab=convenios"));
}

// Takes the fields as they stand, untrimmed. numberHidden goes along because a blank number means
// "keep the stored one" only on a card whose number is hidden.
InsuranceCardFormValues InsuranceCardFormDialog::values() const
{
    InsuranceCardFormValues values;
    values.insurerId = m_insurerId.value_or(QString());
    values.number = m_number->text();
    values.numberHidden = m_card.value(u"card_number_hidden") == QJsonValue(true);
    values.plan = m_plan->text();
    values.validUntil = m_validity->value();
    values.active = m_active ? m_active->isChecked() : true;
    return values;
}

// The insurer's id as the service gave it (a number stays a number), not as the picker holds it.
QJsonValue InsuranceCardFormDialog::insurerIdValue() const
{
    // Reached while no insurer is chosen, as in the body the constructor keeps for a new card; the
    // validator stops a save in that state.
    if (!m_insurerId)
        return QString();
    if (const std::optional<QJsonObject> listed = recordWithId(m_insurers.value_or(JsonList {}), m_insurerId))
        return listed->value(u"id");
    // Covers the time before the list has loaded: a card holding the number 12 has "12" in
    // m_insurerId, and the number 12 is returned, not the text.
    if (jsonIdAsString(m_card.value(u"health_insurer_id")) == m_insurerId)
        return m_card.value(u"health_insurer_id");
    return *m_insurerId;
}

// The insert replaces any insurer id that insuranceCardBody wrote from the text in values(), so
// the type the service uses is kept.
QJsonObject InsuranceCardFormDialog::body() const
{
    QJsonObject body = insuranceCardBody(values());
    body.insert(QStringLiteral("health_insurer_id"), insurerIdValue());
    return body;
}

void InsuranceCardFormDialog::save()
{
    // Repeats the conditions of the save button, so a call that does not come from the button is
    // held to them too, and only then validates the fields.
    if ((m_insurers && m_insurers->isEmpty()) || !m_insurersError.isEmpty() || !validateAndScrollToFirstError(fields()))
        return;
    // The service checks the insurer on every save, so the body stays whole; what the user left alone goes back
    // as read, and a key the card never had (an old card without "is_active") is not made up.
    const QJsonObject body = isEditing() ? untouchedKeysAsStored(this->body(), m_opened, m_card) : this->body();
    const PatientRecordApi& api = readProvider(patientRecordApiProvider);
    const QString patientId = m_patientId;
    if (!isEditing()) {
        // The ids and the body are captured by value, so the request carries what the form held
        // when the button was pressed. Only the api is held by reference, and it has to outlive
        // the run.
        m_saveAction->run(
            [&api, patientId, body] { return discardValue(api.createPatientInsuranceCard(patientId, body)); });
        return;
    }
    const QString cardId = jsonIdAsString(m_card.value(u"id")).value_or(QString());
    m_saveAction->run([&api, patientId, cardId, body] {
        return discardValue(api.updatePatientInsuranceCard(patientId, cardId, body));
    });
}

// The flag is shared, so whoever holds it can still read it after the dialog is destroyed.
std::shared_ptr<const bool> InsuranceCardFormDialog::answerLost() const { return m_saveAction->answerLost(); }

// The lost-answer flag is fetched before the wait begins, because the dialog may be gone when it
// ends. Nothing touches the dialog after the co_await; the result comes from the returned end
// alone.
QCoro::Task<FormDialogEnd> showInsuranceCardFormDialog(
    QWidget* context, QString patientId, std::optional<QJsonObject> card)
{
    auto* dialog = new InsuranceCardFormDialog(context, std::move(patientId), std::move(card));
    auto running = runFormDialog(dialog, InsuranceCardFormDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_insurance_card_form_dialog.cpp"
