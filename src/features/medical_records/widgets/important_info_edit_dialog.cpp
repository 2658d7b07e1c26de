/*
 * Shows one tab per entry of importantInfoItems() and stacks the pages in the same order, so a
 * tab's index is also its page's index. A save reads all fields through edited(), turns them into
 * one update and hands the request to the SaveAction; the reply goes out as patientSaved.
 * showImportantInfoEditor() runs the dialog, keeps the patient that signal carried and turns the
 * way the dialog closed into an outcome. The lost-answer flag is shared by the dialog, the running
 * save and that caller, so it does not depend on the dialog's lifetime.
 */
#include "features/medical_records/widgets/important_info_edit_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/patient/patient_api.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/medical_records/models/important_info.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

const QString bloodTypeKey = QStringLiteral("blood_type");

// The first option carries a null QVariant, the value that edited() turns back into an empty text.
QList<AppSelectOption> bloodTypeOptions(const QString& stored)
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Não informado") } };
    for (const QString& type : bloodTypes())
        options.append({ type, type });
    // A type written elsewhere in another form stays offered as it is, so saving another item keeps it.
    if (!stored.isEmpty() && !bloodTypes().contains(stored))
        options.append({ stored, stored });
    return options;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references could dangle by then. The QPointer turns null if the dialog is destroyed while the
// request runs, and the signal is then skipped.
QCoro::Task<> saveImportantInfo(
    QPointer<ImportantInfoEditDialog> dialog, QString patientId, QJsonObject update, std::shared_ptr<bool> lost)
{
    auto put = notingLostAnswer(readProvider(patientApiProvider).updatePatient(patientId, update), std::move(lost));
    const QJsonObject reply = co_await std::move(put);
    // Both reply shapes are accepted: {"patient": {...}} emits the inner object, while a reply
    // without an object under that key is taken as the patient itself.
    const QJsonValue nested = reply.value(u"patient");
    if (dialog)
        Q_EMIT dialog->patientSaved(nested.isObject() ? nested.toObject() : reply);
}

} // namespace

ImportantInfoEditDialog::ImportantInfoEditDialog(QWidget* context, QJsonObject patient)
    : AppDialog(dialogParentFor(context))
    , m_patient(std::move(patient))
{
    setObjectName(QStringLiteral("importantInfoEditDialog"));
    setWindowTitle(QStringLiteral("Informações importantes"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 480)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(QStringLiteral("Informações importantes"), this);
    title->setShowCloseButton(true);
    column->addWidget(title);
    QList<AppTab> tabs;
    for (const ImportantInfoItem& item : importantInfoItems())
        tabs.append({ item.label });
    m_tabs = new AppTabBar(tabs, this);
    m_tabs->setObjectName(QStringLiteral("importantInfoTabs"));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    m_pages->setFixedHeight(140);
    column->addWidget(m_pages);
    buildPages();
    // Moves the focus into the text of the page just opened; a page without a QPlainTextEdit
    // leaves the focus where it is.
    connect(m_tabs, &AppTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        if (auto* text = m_pages->currentWidget()->findChild<QPlainTextEdit*>())
            text->setFocus();
    });
    m_cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(m_cancel, &QPushButton::clicked, this, &ImportantInfoEditDialog::reject);
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"), this);
    connect(m_saveButton, &QPushButton::clicked, this, &ImportantInfoEditDialog::save);
    column->addWidget(new DialogActions({ m_cancel, m_saveButton }, this));
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar"));
    // Must come after buildPages(), which sets m_bloodType and fills m_texts; earlier, the list
    // would hold a null pointer and miss the text boxes.
    QList<QWidget*> locked { m_cancel, m_tabs, m_bloodType };
    for (QPlainTextEdit* text : std::as_const(m_texts))
        locked.append(text);
    m_saveAction->lockWhileSaving(locked);
}

void ImportantInfoEditDialog::buildPages()
{
    for (const ImportantInfoItem& item : importantInfoItems()) {
        // This entry must be present in importantInfoItems(): it is what creates m_bloodType,
        // which edited() uses without a null check.
        if (item.key == bloodTypeKey) {
            m_pages->addWidget(bloodTypePage());
            continue;
        }
        auto* text = new QPlainTextEdit(importantInfoValue(m_patient, item.key));
        text->setObjectName(QStringLiteral("importantInfo_") + item.key);
        text->setAccessibleName(item.label);
        // Tab moves on to the next control instead of typing a tab character into the text.
        text->setTabChangesFocus(true);
        m_texts.insert(item.key, text);
        // Labelled like every field, so the item stays named once the text fills the box.
        m_pages->addWidget(new AppFieldFrame(item.label, text, m_pages));
    }
}

QWidget* ImportantInfoEditDialog::bloodTypePage()
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    m_bloodType = new AppSelectField(QStringLiteral("Tipo sanguíneo"), page);
    m_bloodType->setObjectName(QStringLiteral("importantInfo_blood_type"));
    const QString stored = importantInfoValue(m_patient, bloodTypeKey);
    m_bloodType->setOptions(bloodTypeOptions(stored));
    // An empty text is passed as a null QVariant, matching the "Não informado" option.
    m_bloodType->setValue(stored.isEmpty() ? QVariant() : QVariant(stored));
    column->addWidget(m_bloodType);
    column->addStretch(1);
    return page;
}

QHash<QString, QString> ImportantInfoEditDialog::edited() const
{
    QHash<QString, QString> values;
    const QVariant type = m_bloodType->value();
    values.insert(bloodTypeKey, type.isNull() ? QString() : type.toString());
    // Trimming makes a box with only spaces or line breaks count as empty, and "  látex \n" as
    // "látex".
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        values.insert(it.key(), it.value()->toPlainText().trimmed());
    return values;
}

void ImportantInfoEditDialog::save()
{
    const QString id = jsonIdAsString(m_patient.value(u"id")).value_or(QString());
    const QJsonObject update = importantInfoUpdate(edited());
    QPointer<ImportantInfoEditDialog> self(this);
    // The lambda is no coroutine itself: it copies its captures into the parameters of
    // saveImportantInfo(), so the running task does not need the lambda to live on. The update was
    // read from the fields before this, so it holds what they showed at the click.
    m_saveAction->run([self, id, update, lost = m_answerLost] { return saveImportantInfo(self, id, update, lost); });
}

QCoro::Task<ImportantInfoEditOutcome> showImportantInfoEditor(QWidget* context, QJsonObject patient)
{
    auto* dialog = new ImportantInfoEditDialog(context, std::move(patient));
    // Held by both the connection and this coroutine, so the patient can be read after the await
    // without touching the dialog.
    auto saved = std::make_shared<std::optional<QJsonObject>>();
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QObject::connect(dialog, &ImportantInfoEditDialog::patientSaved, dialog,
        [saved](const QJsonObject& patient) { *saved = patient; });
    auto running = runAppDialog(dialog, ImportantInfoEditDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer || !answer->toBool())
        co_return ImportantInfoEditOutcome { std::nullopt, *lost };
    // Reports false even if an earlier try lost its answer: when a first save sets the flag and a
    // second one is confirmed, the caller already has the current patient and need not read it
    // again.
    co_return ImportantInfoEditOutcome { *saved, false };
}

} // namespace oravela

#include "moc_important_info_edit_dialog.cpp"
