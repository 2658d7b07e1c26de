/*
 * Builds the insurer form, checks it and sends it as a new record or as the changes to an existing
 * one. Start values go into the widgets once; from then on values() collects them again whenever a
 * body is needed, and the three selects write their picks into members that it reads. The
 * constructor takes a snapshot of the body after the fields exist, and save() compares against it.
 * The save action owns the request, the locking and the failure text, while the function at the
 * end shows the dialog and waits for how it ended.
 */
#include "features/convenios/widgets/health_insurer_form_dialog.h"

#include "core/api/insurer_settings/insurer_settings_api.h"
#include "core/api/tiss/tiss_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/models/health_insurer_record.h"
#include "features/convenios/widgets/tiss_search_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace oravela {

namespace {

QList<AppSelectOption> insurerFormOptions(const QList<std::pair<QString, QString>>& choices)
{
    QList<AppSelectOption> options;
    for (const auto& [value, label] : choices)
        options.append({ value, label });
    return options;
}

// Passes on the task of the API, which is looked up again for each search instead of being held by
// the field.
QCoro::Task<JsonList> searchAnsOperatorsFor(QString text)
{
    return readProvider(tissApiProvider).searchAnsOperators(text);
}

} // namespace

// The base class is initialised before the members, so the title can still test `insurer`; after
// m_insurer has taken it, the rest of the constructor reads the member. A new insurer starts from
// the form values of an empty object.
HealthInsurerFormDialog::HealthInsurerFormDialog(QWidget* context, std::optional<QJsonObject> insurer)
    : AppFormDialog(context, insurer ? QStringLiteral("Editar convênio") : QStringLiteral("Novo convênio"),
        Sizing { .baseWidth = 760, .cap = 1100 })
    , m_insurer(std::move(insurer))
{
    setObjectName(QStringLiteral("healthInsurerFormDialog"));
    const HealthInsurerFormValues start = healthInsurerFormValuesOf(m_insurer.value_or(QJsonObject()));
    // Set before buildFields(), which hands these members to the selects as their starting values.
    m_kind = start.kind;
    m_channel = start.channel;
    m_version = start.version;
    buildFields(start);
    // Needs the list of ANS fields that buildFields() has just filled.
    showKind();

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* saveButton = makeFilledButton(QStringLiteral("Salvar"));
    saveButton->setObjectName(QStringLiteral("healthInsurerSave"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(saveButton, &QPushButton::clicked, this, &HealthInsurerFormDialog::save);
    setActions({ cancel, saveButton });
    m_saveAction = new SaveAction(this, saveButton, QString());
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível salvar o convênio."));
    });
    // What is typed while the save travels would go unsaved when the dialog closes.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    // Comes last because it reads the widgets. Going through payload() here and again in save()
    // compares like with like: a stored value that the form itself reshapes on display does not
    // count as a change made by the user.
    m_opened = payload();
}

HealthInsurerFormDialog::~HealthInsurerFormDialog() = default;

// Hands the new line edit back through `edit`, so the member it is bound to is set once the call
// returns. Validators that copy that pointer must therefore be added after this call.
AppFieldFrame* HealthInsurerFormDialog::textField(
    const QString& label, const QString& text, const QString& name, QLineEdit*& edit)
{
    edit = new QLineEdit(text);
    edit->setObjectName(name);
    return new AppFieldFrame(label, edit);
}

// Unlike textField(), it returns just the frame; the caller gets the line edit back through the
// frame's input(). The validator reads the text when it is run, with the range fixed here, such as
// 1 to 31 for a day of the month.
AppFieldFrame* HealthInsurerFormDialog::numberField(
    const QString& label, const QString& text, int minimum, int maximum, const QString& name, const QString& helper)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    installInputFormatter(edit, AppMasks::digitsOnly());
    edit->setText(text);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    auto* frame = new AppFieldFrame(label, edit);
    if (!helper.isEmpty())
        frame->setHelperText(helper, 2);
    frame->setValidator([edit, minimum, maximum] { return insurerNumberError(edit->text(), minimum, maximum); });
    return frame;
}

AppSelectField* HealthInsurerFormDialog::choiceField(
    const QString& label, const QList<std::pair<QString, QString>>& choices, const QString& value, const QString& name)
{
    auto* field = new AppSelectField(label);
    field->setObjectName(name);
    field->setOptions(insurerFormOptions(choices));
    field->setValue(value);
    return field;
}

// Creates the rows in the order shown and fills the widget members. It must run once, before
// showKind() and values(), which use those members without testing them for null.
void HealthInsurerFormDialog::buildFields(const HealthInsurerFormValues& start)
{
    FormFieldGrid* grid = fields();
    m_kindField = choiceField(QStringLiteral("Tipo"), healthInsurerKinds(), m_kind, QStringLiteral("insurerKind"));
    connect(m_kindField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // An empty pick leaves the kind as it was.
        if (!value.isNull())
            m_kind = value.toString();
        showKind();
    });
    m_operatorSearch = new TissSearchField({ .search = searchAnsOperatorsFor,
        .optionLabel = ansOperatorTitle,
        .optionSubtitle = ansOperatorSubtitle,
        .label = QStringLiteral("Buscar na lista da ANS"),
        .hint = QStringLiteral("Nome, registro ANS ou CNPJ"),
        .helper = QStringLiteral("Preenche nome, registro ANS e CNPJ.") });
    m_operatorSearch->setObjectName(QStringLiteral("insurerOperatorSearch"));
    // A pick in the ANS list goes straight into the name, registry and CNPJ fields, where the user
    // can still change it before saving.
    connect(m_operatorSearch, &TissSearchField::selected, this, &HealthInsurerFormDialog::applyOperator);
    grid->addFieldRow({ m_kindField, m_operatorSearch });

    AppFieldFrame* name = textField(QStringLiteral("Nome"), start.name, QStringLiteral("insurerName"), m_name);
    // The pointer is copied at this moment, after textField() has set m_name; captured earlier it
    // would still be null.
    name->setValidator([edit = m_name] { return insurerNameError(edit->text()); });
    m_registry = new QLineEdit;
    m_registry->setObjectName(QStringLiteral("insurerRegistry"));
    installInputFormatter(m_registry, AppMasks::digitsOnly());
    // Set ahead of the text because QLineEdit applies its maximum length to what setText() gives
    // it as well as to typing.
    m_registry->setMaxLength(6);
    m_registry->setText(start.registry);
    m_registry->setInputMethodHints(Qt::ImhDigitsOnly);
    auto* registryFrame = new AppFieldFrame(QStringLiteral("Registro ANS"), m_registry);
    // The kind is looked up when the check runs, not when the field is built. For other kinds the
    // field is hidden and must pass, or a half-typed registry would block the save with an error
    // that the user cannot see.
    registryFrame->setValidator(
        [this] { return m_kind == ansOperatorKind ? ansRegistryError(m_registry->text()) : std::nullopt; });
    grid->addFieldRow({ name, registryFrame });

    AppFieldFrame* cnpj = textField(QStringLiteral("CNPJ"), start.cnpj, QStringLiteral("insurerCnpj"), m_cnpj);
    cnpj->setValidator([edit = m_cnpj] { return insurerCnpjError(edit->text()); });
    AppFieldFrame* providerCode = textField(QStringLiteral("Código da clínica na operadora"), start.providerCode,
        QStringLiteral("insurerProviderCode"), m_providerCode);
    providerCode->setHelperText(QStringLiteral("O código de prestador que o convênio deu à clínica."), 2);
    grid->addFieldRow({ cnpj, providerCode });

    m_channelField = choiceField(
        QStringLiteral("Canal de envio"), insurerBillingChannels(), m_channel, QStringLiteral("insurerChannel"));
    // The pick is kept in a member, so an empty one leaves the last channel in place and values()
    // still has one to send. The version below works the same way.
    connect(m_channelField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (!value.isNull())
            m_channel = value.toString();
    });
    m_versionField = choiceField(
        QStringLiteral("Versão TISS"), insurerTissVersions(), m_version, QStringLiteral("insurerVersion"));
    connect(m_versionField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (!value.isNull())
            m_version = value.toString();
    });
    grid->addFieldRow({ m_channelField, m_versionField });
    // What showKind() shows or hides together. The registry is listed by its frame, so that its
    // label goes with it; the name and CNPJ stay visible for the other kinds.
    m_ansOnly = { m_operatorSearch, registryFrame, m_channelField, m_versionField };

    AppFieldFrame* dayFrom = numberField(
        QStringLiteral("Envio do lote a partir do dia"), start.dayFrom, 1, 31, QStringLiteral("insurerDayFrom"));
    AppFieldFrame* dayTo
        = numberField(QStringLiteral("Envio do lote até o dia"), start.dayTo, 1, 31, QStringLiteral("insurerDayTo"));
    grid->addFieldRow({ dayFrom, dayTo });
    AppFieldFrame* term = numberField(
        QStringLiteral("Prazo de pagamento (dias)"), start.paymentTerm, 0, 365, QStringLiteral("insurerPaymentTerm"));
    AppFieldFrame* validity = numberField(QStringLiteral("Validade da senha (dias)"), start.authorizationValidity, 1,
        365, QStringLiteral("insurerAuthorizationValidity"));
    grid->addFieldRow({ term, validity });
    AppFieldFrame* window = numberField(QStringLiteral("Janela de retorno (dias)"), start.returnWindow, 0, 365,
        QStringLiteral("insurerReturnWindow"), QStringLiteral("Dentro dela, a volta do paciente é retorno."));
    AppFieldFrame* cardMask = textField(
        QStringLiteral("Máscara da carteirinha"), start.cardMask, QStringLiteral("insurerCardMask"), m_cardMask);
    cardMask->setHelperText(QStringLiteral("Ex.: 0000 0000 0000 0000"), 1);
    grid->addFieldRow({ window, cardMask });
    // The casts hold because numberField() puts a QLineEdit in every frame it makes; a different
    // input there would break them without a compile error.
    m_dayFrom = static_cast<QLineEdit*>(dayFrom->input());
    m_dayTo = static_cast<QLineEdit*>(dayTo->input());
    m_paymentTerm = static_cast<QLineEdit*>(term->input());
    m_authorizationValidity = static_cast<QLineEdit*>(validity->input());
    m_returnWindow = static_cast<QLineEdit*>(window->input());

    AppFieldFrame* portal
        = textField(QStringLiteral("Link do portal"), start.portal, QStringLiteral("insurerPortal"), m_portal);
    m_portal->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    portal->setValidator([edit = m_portal] { return insurerPortalError(edit->text()); });
    grid->addFullWidthField(portal);
    m_notes = new QPlainTextEdit(start.notes);
    m_notes->setObjectName(QStringLiteral("insurerNotes"));
    // Tab moves on to the next field, as in the rest of the form, instead of typing a tab into the
    // notes.
    m_notes->setTabChangesFocus(true);
    // Between two and four lines of the current font, plus 16 pixels: a line spacing of 18 gives a
    // height from 52 to 88.
    const int line = m_notes->fontMetrics().lineSpacing();
    m_notes->setMinimumHeight(2 * line + 16);
    m_notes->setMaximumHeight(4 * line + 16);
    grid->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações"), m_notes));
    auto* active = new AppSwitchRow(
        QStringLiteral("Ativo"), QStringLiteral("Convênio inativo não aparece para novas carteirinhas."), nullptr);
    m_active = active->toggle();
    m_active->setObjectName(QStringLiteral("insurerActive"));
    m_active->setChecked(start.active);
    grid->addFullWidthField(active);
}

void HealthInsurerFormDialog::showKind()
{
    // The ANS fields keep what was typed while hidden; they are only left out of the body.
    for (QWidget* field : std::as_const(m_ansOnly))
        field->setVisible(m_kind == ansOperatorKind);
}

// Kind, channel and version come from the members that the select handlers keep, the rest directly
// from the widgets. Hidden ANS fields are read too; leaving them out is the work of
// healthInsurerPayload(), so the kind has to travel along with them.
HealthInsurerFormValues HealthInsurerFormDialog::values() const
{
    HealthInsurerFormValues values;
    values.kind = m_kind;
    values.channel = m_channel;
    values.version = m_version;
    values.active = m_active->isChecked();
    values.name = m_name->text();
    values.registry = m_registry->text();
    values.cnpj = m_cnpj->text();
    values.providerCode = m_providerCode->text();
    values.dayFrom = m_dayFrom->text();
    values.dayTo = m_dayTo->text();
    values.paymentTerm = m_paymentTerm->text();
    values.authorizationValidity = m_authorizationValidity->text();
    values.returnWindow = m_returnWindow->text();
    values.cardMask = m_cardMask->text();
    values.portal = m_portal->text();
    values.notes = m_notes->toPlainText();
    return values;
}

// Works on a copy of the present values and writes just these three fields back. If
// applyAnsOperator() is made to fill another value, that one needs its own line here to reach the
// form.
void HealthInsurerFormDialog::applyOperator(const QJsonObject& ansOperator)
{
    HealthInsurerFormValues shown = values();
    applyAnsOperator(shown, ansOperator);
    m_name->setText(shown.name);
    m_registry->setText(shown.registry);
    m_cnpj->setText(shown.cnpj);
}

void HealthInsurerFormDialog::save()
{
    // Nothing is sent while a field fails its check; the form scrolls to the first one that does.
    if (!validateAndScrollToFirstError(fields()))
        return;
    const InsurerSettingsApi& api = readProvider(insurerSettingsApiProvider);
    // An insurer that carries no id gets an empty one here and is then created with the full body,
    // the same as when the dialog was opened without an insurer.
    const QString id = m_insurer ? healthInsurerId(*m_insurer) : QString();
    // The service takes a partial update: an edit sends only what differs from the insurer as it opened.
    const QJsonObject body = id.isEmpty() ? payload() : changedEntries(m_opened, payload());
    // The lambdas hold the id and the body by copy, because the request outlives this call.
    // discardValue drops the stored record that the service returns: the dialog reports just how
    // it ended, and the list has to be read again by whoever opened it.
    if (id.isEmpty())
        m_saveAction->run([&api, body] { return discardValue(api.createHealthInsurer(body)); });
    else
        m_saveAction->run([&api, id, body] { return discardValue(api.updateHealthInsurer(id, body)); });
}

std::shared_ptr<const bool> HealthInsurerFormDialog::answerLost() const { return m_saveAction->answerLost(); }

// The lost-answer flag is fetched while the dialog still exists. Being a shared pointer, it can be
// read after the dialog has closed and gone, which is when the ending is decided.
QCoro::Task<FormDialogEnd> showHealthInsurerFormDialog(QWidget* context, std::optional<QJsonObject> insurer)
{
    auto* dialog = new HealthInsurerFormDialog(context, std::move(insurer));
    auto running = runFormDialog(dialog, HealthInsurerFormDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_health_insurer_form_dialog.cpp"
