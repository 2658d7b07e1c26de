/*
 * Builds the form from a settings object, reads the controls back into another one, and stores the
 * difference through the service. The constructor fills the fields and keeps a snapshot from
 * chosen(); save() compares a later chosen() with it and passes the changed entries to
 * storeAssistantSettings(). What the service returns travels through a shared object into
 * closeWith(), and show() turns that into the end its caller awaits. When editing is not allowed
 * there is no snapshot and no save action, and a null m_saveAction marks that case.
 */
#include "features/ai_settings/widgets/prescription_assistant_dialog.h"

#include "core/api/ai_settings/ai_settings_api.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/ai_settings/models/prescription_assistant_settings.h"

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// A coroutine of its own, so that nothing it reads lives in a lambda gone before the answer.
QCoro::Task<> storeAssistantSettings(QJsonObject settings, std::shared_ptr<QJsonObject> saved)
{
    QCoro::Task<QJsonObject> saving = readProvider(aiSettingsApiProvider).updatePrescriptionAssistant(settings);
    // If the request throws, the coroutine leaves here and *saved keeps its earlier value, so it
    // is filled only by a completed save.
    auto awaitedSaved = co_await std::move(saving);
    *saved = std::move(awaitedSaved);
}

} // namespace

// m_canEdit is set before the body runs because scopeGroup() reads it for each radio button. The
// controls must all exist before chosen() is called, since it dereferences both groups and the
// text field.
PrescriptionAssistantDialog::PrescriptionAssistantDialog(QWidget* context, const QJsonObject& settings, bool canEdit)
    : AppFormDialog(context, QStringLiteral("Configurar a IA"), FormDialogSizing { .requestedWidth = 640.0 })
    , m_canEdit(canEdit)
{
    setObjectName(QStringLiteral("prescriptionAssistantDialog"));
    FormFieldGrid* grid = fields();
    grid->addFullWidthField(scopeGroup(QStringLiteral("Pacientes que a IA pode consultar"),
        { { "all", QStringLiteral("Todos os pacientes da clínica (só as receitas, sem nome)") },
            { "patient", QStringLiteral("Só o paciente da receita") } },
        PrescriptionAssistantSettings::patientScope(settings), m_patientScope,
        QStringLiteral("assistantPatientScope-")));
    grid->addFullWidthField(scopeGroup(QStringLiteral("Receitas de quais médicos"),
        { { "all", QStringLiteral("De todos os médicos") },
            { "mine", QStringLiteral("Só as de quem está prescrevendo") } },
        PrescriptionAssistantSettings::prescriberScope(settings), m_prescriberScope,
        QStringLiteral("assistantPrescriberScope-")));
    grid->addFullWidthField(makeWrappedLabel(QStringLiteral("Fontes"), nullptr, "subtitle"));
    // The switches are appended in the order of sources(), and chosen() hands back only their
    // on/off values in that order. The third source is therefore the third value, and a switch
    // inserted or left out here would shift the ones after it.
    for (const AssistantSource& source : PrescriptionAssistantSettings::sources()) {
        auto* row = new AppSwitchRow(source.label, QString(), nullptr);
        row->toggle()->setObjectName(QStringLiteral("assistantSource-") + source.key);
        row->toggle()->setChecked(PrescriptionAssistantSettings::sourceOn(settings, source.key));
        row->toggle()->setEnabled(canEdit);
        m_sources.append(row->toggle());
        grid->addFullWidthField(row);
    }
    auto* promptsBox = new QWidget;
    auto* promptsColumn = new QVBoxLayout(promptsBox);
    promptsColumn->setContentsMargins(0, 0, 0, 0);
    promptsColumn->addWidget(makeWrappedLabel(QStringLiteral("Pedidos prontos (um por linha)"), promptsBox));
    // One request per line: the stored list is joined with line breaks here, and chosen() gives
    // the whole text to promptsFromText() to get a list again.
    m_prompts = new QPlainTextEdit(PrescriptionAssistantSettings::prompts(settings).join(u'\n'), promptsBox);
    m_prompts->setObjectName(QStringLiteral("prescriptionAssistantPrompts"));
    m_prompts->setEnabled(canEdit);
    keepTextAreaLines(m_prompts, 3, 8);
    promptsColumn->addWidget(m_prompts);
    promptsColumn->addWidget(
        makeWrappedLabel(QStringLiteral("Aparecem como atalhos na conversa do Assistido."), promptsBox, "caption"));
    grid->addFullWidthField(promptsBox);

    QPushButton* cancel = makeTextButton(canEdit ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"), this);
    connect(cancel, &QPushButton::clicked, this, &PrescriptionAssistantDialog::reject);
    // Read-only ends here, so m_saveAction stays null, which save() and show() both test, and
    // m_opened stays empty.
    if (!canEdit) {
        setActions({ cancel });
        return;
    }
    // The snapshot is read from the controls and not copied from the settings received, so both
    // sides of the later comparison have gone through the same defaults and the same text parsing.
    // It has to come after the last control is filled.
    m_opened = chosen();
    QPushButton* saveButton = makeFilledButton(QStringLiteral("Salvar"), this);
    saveButton->setObjectName(QStringLiteral("prescriptionAssistantSave"));
    m_saveAction = new SaveAction(this, saveButton, QStringLiteral("Não salvou"));
    // A scope or source switched while the settings travel would be closed away unsaved.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    connect(saveButton, &QPushButton::clicked, this, &PrescriptionAssistantDialog::save);
    setActions({ cancel, saveButton });
}

// Makes one titled set of radio buttons and writes its button group into the member passed as
// group, which chosen() reads later. The box owns the group and the buttons. When current matches
// no option, no button is checked.
QWidget* PrescriptionAssistantDialog::scopeGroup(const QString& heading,
    const QList<std::pair<QString, QString>>& options, const QString& current, QButtonGroup*& group,
    const QString& namePrefix)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(heading, box, "subtitle"));
    group = new QButtonGroup(box);
    for (const auto& [value, label] : options) {
        auto* option = new QRadioButton(label, box);
        option->setObjectName(namePrefix + value);
        // The stored value travels with the button as a property, apart from the translated label;
        // chosen() reads it under this same name. For "mine" in the prescriber group the object
        // name becomes "assistantPrescriberScope-mine".
        option->setProperty("scopeValue", value);
        option->setChecked(value == current);
        option->setEnabled(m_canEdit);
        group->addButton(option);
        column->addWidget(option);
    }
    return box;
}

QJsonObject PrescriptionAssistantDialog::chosen() const
{
    // A group with nothing checked counts as "all", so an unknown stored scope reads back as the
    // widest one in both the snapshot and the save.
    const auto valueOf = [](const QButtonGroup* group) {
        return group->checkedButton() ? group->checkedButton()->property("scopeValue").toString()
                                      : QStringLiteral("all");
    };
    QList<bool> on;
    for (const AppSwitch* toggle : m_sources)
        on.append(toggle->isChecked());
    return PrescriptionAssistantSettings::saved(valueOf(m_patientScope), valueOf(m_prescriberScope), on,
        PrescriptionAssistantSettings::promptsFromText(m_prompts->toPlainText()));
}

void PrescriptionAssistantDialog::save()
{
    // Without editing rights there is no save action to run.
    if (!m_saveAction)
        return;
    // Only what was changed: a source or scope never stored stays unstored at the default shown.
    const QJsonObject settings = changedEntries(m_opened, chosen());
    // The dialog closes with what the service stored, which the tab shows from then on.
    auto saved = std::make_shared<QJsonObject>();
    // Both lambdas hold the same shared object: the first gives it to the coroutine to fill, the
    // second closes the dialog with its content. They capture by value because the locals of
    // save() are gone by the time the answer arrives.
    m_saveAction->runInPlace([settings, saved] { return storeAssistantSettings(settings, saved); },
        [this, saved] { closeWith(QVariant(*saved)); });
}

// Settings come by value so that the coroutine has its own copy and does not depend on the
// caller's object.
QCoro::Task<PrescriptionAssistantDialogEnd> PrescriptionAssistantDialog::show(
    QWidget* context, QJsonObject settings, bool canEdit)
{
    auto* dialog = new PrescriptionAssistantDialog(context, settings, canEdit);
    // The flag is taken before the dialog runs and is shared, so it can still be read after the
    // wait without touching the dialog, which may be gone by then.
    const std::shared_ptr<const bool> lost = dialog->m_saveAction ? dialog->m_saveAction->answerLost() : nullptr;
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    PrescriptionAssistantDialogEnd end;
    // Only a close with a JSON object, as save() makes, counts as saved. Any other way out, such
    // as "Cancelar", reports whether the answer of an earlier save was lost; in read-only mode
    // lost is null and the result is false.
    if (answer && answer->typeId() == QMetaType::QJsonObject)
        end.saved = answer->toJsonObject();
    else
        end.unconfirmed = lost && *lost;
    co_return end;
}

} // namespace oravela

#include "moc_prescription_assistant_dialog.cpp"
