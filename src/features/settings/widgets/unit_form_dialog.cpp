/*
 * One form serves both creating and editing a unit; whether `existing` is set decides the title,
 * the switches, the button text and the API call. On save the fields are validated, turned into a
 * request body and written, the reply is kept in a shared object, and the user is refreshed.
 * runUnitDialog, which the delete dialog uses too, then turns the dialog's answer, that reply and
 * the lost flag into a UnitFormEnd for the opener.
 */
#include "features/settings/widgets/unit_form_dialog.h"

#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <memory>

namespace oravela {

namespace {

// Saves, then brings the session's units (switcher, scope) up to date before the dialog closes.
QCoro::Task<> saveUnitAndRefresh(QCoro::Task<QJsonObject> write, std::shared_ptr<QJsonObject> reply)
{
    // The reply is stored only once the write has succeeded; if the write throws, *reply stays as
    // it was and the refresh below is not reached.
    auto awaitedReply = co_await std::move(write);
    *reply = std::move(awaitedReply);
    co_await readProvider(authProvider).refreshUser();
}

} // namespace

// The order of initialisation matters: the base class reads inputs.existing before `inputs` is
// moved from, and m_flags is built from m_inputs, so m_inputs must stay declared ahead of it in
// the class.
UnitFormDialog::UnitFormDialog(QWidget* context, UnitFormInputs inputs)
    : AppFormDialog(context, inputs.existing ? QStringLiteral("Editar unidade") : QStringLiteral("Nova unidade"),
        Sizing { .requestedWidth = 560 })
    , m_inputs(std::move(inputs))
    , m_flags(UnitFlags::of(m_inputs.existing.value_or(QJsonObject())))
{
    setObjectName(QStringLiteral("unitFormDialog"));
    const QJsonObject unit = m_inputs.existing.value_or(QJsonObject());
    m_name = addTextField(isEditing() ? QStringLiteral("Nome") : QStringLiteral("Nome da unidade / filial"), "unitName",
        readText(unit, u"name"));
    // The cast relies on addTextField having put the edit straight inside an AppFieldFrame;
    // another widget between the two would make it invalid.
    static_cast<AppFieldFrame*>(m_name->parentWidget())->setValidator([name = m_name]() -> std::optional<QString> {
        if (name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome da unidade.");
        return std::nullopt;
    });
    // The field starts empty and gets the stored value only after the formatter is installed,
    // through setMaskedText. The phone below follows the same order.
    m_document = addTextField(QStringLiteral("CPF/CNPJ"), "unitDocument", {});
    m_document->setInputMethodHints(Qt::ImhDigitsOnly);
    installInputFormatter(m_document, AppMasks::cpfCnpj());
    setMaskedText(m_document, readText(unit, u"document"));
    m_phone = addTextField(QStringLiteral("Telefone"), "unitPhone", {});
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    installInputFormatter(m_phone, AppMasks::phone());
    setMaskedText(m_phone, readText(unit, u"phone"));
    // Without this field m_cnes stays null, which typedFields() has to allow for.
    if (m_inputs.withCnes)
        addCnesField(readText(unit, u"cnes"));
    // A new unit has no switches: m_defaultRow and m_activeRow stay null then, so showFlags() may
    // only run when editing.
    if (isEditing())
        addSwitches();

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("unitCancel"));
    m_saveButton = makeFilledButton(isEditing() ? QStringLiteral("Salvar") : QStringLiteral("Criar"));
    m_saveButton->setObjectName(QStringLiteral("unitSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &UnitFormDialog::save);
    setActions({ cancel, m_saveButton });
    const QString failureContext
        = isEditing() ? QStringLiteral("Erro ao atualizar unidade") : QStringLiteral("Erro ao criar unidade");
    m_saveAction = new SaveAction(this, m_saveButton, failureContext);
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording(
        [failureContext](std::exception_ptr error) { return unitFailureText(failureContext, error); });
    // Locking the whole field grid, and not single edits, also covers the optional CNES field and
    // the switches.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

UnitFormDialog::~UnitFormDialog() = default;

QLineEdit* UnitFormDialog::addTextField(const QString& label, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QLatin1String(name));
    fields()->addField(new AppFieldFrame(label, edit));
    return edit;
}

void UnitFormDialog::addCnesField(const QString& text)
{
    m_cnes = new QLineEdit(text);
    m_cnes->setObjectName(QStringLiteral("unitCnes"));
    m_cnes->setInputMethodHints(Qt::ImhDigitsOnly);
    // This only limits what can be typed: up to seven digits, with the empty and partly typed text
    // allowed. An entry such as 123 is therefore accepted here and judged by unitCnesError in the
    // frame's validator.
    m_cnes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), m_cnes));
    auto* frame = new AppFieldFrame(QStringLiteral("CNES"), m_cnes);
    frame->setHelperText(QStringLiteral("Cadastro do estabelecimento, 7 dígitos. Vai na guia do convênio."));
    frame->setValidator([cnes = m_cnes] { return unitCnesError(cnes->text()); });
    fields()->addField(frame);
}

void UnitFormDialog::addSwitches()
{
    m_defaultRow = new AppSwitchRow(QStringLiteral("Unidade padrão"), {}, nullptr);
    m_defaultRow->toggle()->setObjectName(QStringLiteral("unitDefaultSwitch"));
    fields()->addFullWidthField(m_defaultRow);
    m_activeRow = new AppSwitchRow(QStringLiteral("Ativa"), {}, nullptr);
    m_activeRow->toggle()->setObjectName(QStringLiteral("unitActiveSwitch"));
    fields()->addFullWidthField(m_activeRow);
    // A click replaces the flags as a whole and redraws both rows, so an effect on the other
    // switch shows at once.
    connect(m_defaultRow->toggle(), &AppSwitch::clicked, this, [this](bool on) {
        m_flags = m_flags.withDefault(on);
        showFlags();
    });
    connect(m_activeRow->toggle(), &AppSwitch::clicked, this, [this](bool on) {
        m_flags = m_flags.withActive(on);
        showFlags();
    });
    showFlags();
}

// m_flags is the source of truth and the switches only mirror it. The active switch also depends
// on how many active units the account has, as counted by the opener when the form was opened.
void UnitFormDialog::showFlags()
{
    m_defaultRow->toggle()->setChecked(m_flags.isDefault);
    m_defaultRow->toggle()->setEnabled(m_flags.defaultEnabled());
    m_defaultRow->setSubtitle(m_flags.defaultSubtitle());
    m_activeRow->toggle()->setChecked(m_flags.active);
    m_activeRow->toggle()->setEnabled(m_flags.activeEnabled(m_inputs.activeUnits));
    m_activeRow->setSubtitle(m_flags.activeSubtitle());
}

UnitFields UnitFormDialog::typedFields() const
{
    // The document and phone are read through formattedFieldValue because their edits carry a
    // mask. With no CNES field the value is an empty string.
    return UnitFields { m_name->text().trimmed(), formattedFieldValue(m_document).trimmed(),
        formattedFieldValue(m_phone).trimmed(), m_cnes ? m_cnes->text().trimmed() : QString() };
}

void UnitFormDialog::save()
{
    // A field that fails validation stops the save here, before any request is built.
    if (!validateAndScrollToFirstError(fields()))
        return;
    const UnitApi& units = readProvider(unitApiProvider);
    // The fields are read once, before the save starts, and the body built from them is copied
    // into the lambda, so what is sent does not depend on the widgets later.
    const UnitFields typed = typedFields();
    std::shared_ptr<QJsonObject> reply = m_reply;
    if (isEditing()) {
        const QString id = unitIdOf(*m_inputs.existing);
        const QJsonObject body = unitUpdateBody(typed, m_flags, m_inputs.withCnes);
        m_saveAction->run([&units, id, body, reply] { return saveUnitAndRefresh(units.updateUnit(id, body), reply); });
    } else {
        const QJsonObject body = unitCreateBody(typed, m_inputs.withCnes);
        m_saveAction->run([&units, body, reply] { return saveUnitAndRefresh(units.createUnit(body), reply); });
    }
}

std::shared_ptr<const bool> UnitFormDialog::answerLost() const { return m_saveAction->answerLost(); }

// The parameters are by value because this coroutine is suspended while the dialog is open and
// reads `reply` and `lost` afterwards, when the dialog may no longer exist.
QCoro::Task<UnitFormEnd> runUnitDialog(
    AppDialog* dialog, QString answerKey, std::shared_ptr<const QJsonObject> reply, std::shared_ptr<const bool> lost)
{
    auto running = runAppDialog(dialog, answerKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    UnitFormEnd end;
    // No answer means the dialog was left without finishing. Example: the unit is saved, the
    // refresh fails and the user cancels; the reply is already filled, so mayBeStored becomes
    // true. Cancelling before any save leaves the reply empty and the flag unset, and the opener
    // has nothing to do.
    if (!answer) {
        // Left after the work was done (the session's units then failed to refresh) or after a lost answer.
        end.mayBeStored = *lost || !reply->isEmpty();
        co_return end;
    }
    // A test's queued answer stands for the service's reply.
    end.reply = answer->typeId() == QMetaType::QJsonObject ? answer->toJsonObject() : *reply;
    co_return end;
}

QCoro::Task<UnitFormEnd> showUnitFormDialog(QWidget* context, UnitFormInputs inputs)
{
    auto* dialog = new UnitFormDialog(context, std::move(inputs));
    return runUnitDialog(dialog, UnitFormDialog::dialogKey, dialog->savedReply(), dialog->answerLost());
}

} // namespace oravela

#include "moc_unit_form_dialog.cpp"
