/*
 * Builds two modal dialogs and turns their outcome into values a coroutine can await. The form
 * dialog collects a name and perhaps a template, hands them to the save function its caller gave,
 * and closes itself with false when the name is blank. The archive dialog closes with the index of
 * the chosen row, which its coroutine then maps back to the pipe. Both helper coroutines stay
 * suspended in runAppDialog until the dialog ends, and treat a missing answer as nothing done.
 */
#include "features/tasks/widgets/task_pipe_dialogs.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "features/tasks/models/task_records.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// "Em branco" comes first and carries an invalid QVariant, which submit reads as no template.
// Entries without a key are left out, because choosing one could not be told apart from the blank
// choice. Two templates, one of them without a key, therefore give two options.
QList<AppSelectOption> taskPipeTemplateOptions(const JsonList& templates)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Em branco"), QVariant()) };
    for (const QJsonObject& entry : templates) {
        const QString key = entry.value(u"key").toString();
        if (!key.isEmpty())
            options.append(labeledValueOption(readText(entry, u"label", QStringLiteral("Modelo")), key));
    }
    return options;
}

} // namespace

// The optional itself, not the length of its list, decides the kind of form: an empty list still
// gives the creation form, with "Em branco" as the only choice, while nullopt gives the rename
// form and leaves m_template null.
TaskPipeFormDialog::TaskPipeFormDialog(QWidget* context, const QString& title, const QString& name,
    std::optional<JsonList> templates, QString failure, Save save)
    : AppFormDialog(context, title)
    , m_name(new QLineEdit(name))
    , m_send(std::move(save))
{
    setObjectName(QStringLiteral("taskPipeForm"));
    m_name->setObjectName(QStringLiteral("taskPipeName"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome"), m_name);
    // Gathers the controls to lock during a save; the submit button is not in the list because
    // SaveAction receives it on its own.
    QList<QWidget*> locked { m_name };
    if (templates) {
        fields()->addField(nameFrame);
        m_template = new AppSelectField(QStringLiteral("Modelo"));
        m_template->setObjectName(QStringLiteral("taskPipeTemplate"));
        m_template->setOptions(taskPipeTemplateOptions(*templates));
        m_template->setValue(QVariant());
        fields()->addField(m_template);
        locked.append(m_template);
    } else {
        fields()->addFullWidthField(nameFrame);
        // Only the rename form connects Enter to the save here.
        connect(m_name, &QLineEdit::returnPressed, this, &TaskPipeFormDialog::submit);
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* submit = makeFilledButton(templates ? QStringLiteral("Criar") : QStringLiteral("Salvar"));
    submit->setObjectName(QStringLiteral("taskPipeSubmit"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(submit, &QPushButton::clicked, this, &TaskPipeFormDialog::submit);
    setActions({ cancel, submit });
    locked.append(cancel);
    m_save = new SaveAction(this, submit, std::move(failure));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving(locked);
    // Runs on the next turn of the event loop, after this constructor has returned. The field is
    // the timer's context object, so nothing runs if it is destroyed first.
    QTimer::singleShot(0, m_name, [field = m_name] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

void TaskPipeFormDialog::submit()
{
    // Enter reaches this method without going through the button, so a second submit during a
    // running save has to be stopped here.
    if (m_save->isSaving())
        return;
    const QString name = m_name->text().trimmed();
    // Spaces alone count as blank: "   " trims to an empty name, and the dialog closes with false
    // without calling the save function.
    if (name.isEmpty()) {
        closeWith(false);
        return;
    }
    TaskPipeForm form { name, std::nullopt };
    // The key stays nullopt in the rename form, where there is no select field, and for the blank
    // choice, whose value is invalid.
    if (m_template && m_template->value().isValid() && !m_template->value().toString().isEmpty())
        form.templateKey = m_template->value().toString();
    // The save function and the form are copied into the lambda, so it does not refer to this
    // method's locals after submit returns.
    m_save->run([send = m_send, form] { return send(form); });
}

QCoro::Task<bool> showTaskPipeForm(QWidget* context, QString title, QString name, std::optional<JsonList> templates,
    QString failure, TaskPipeFormDialog::Save save)
{
    auto* dialog
        = new TaskPipeFormDialog(context, title, name, std::move(templates), std::move(failure), std::move(save));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, TaskPipeFormDialog::dialogKey);
    co_return answer && answer->toBool();
}

// The list is a by-value parameter, so it lives in the coroutine frame while the dialog is open
// and the row indexes stay valid until the answer is read.
QCoro::Task<std::optional<QJsonObject>> showArchivedPipesDialog(QWidget* context, JsonList archived)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("taskArchivedPipesDialog"));
    // The 48 is the sum of the left and right margins set below, 24 each, which leaves 420 for the
    // content.
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 420 + 48)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Pipelines arquivadas")));
    if (archived.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nenhuma pipeline arquivada."));
        none->setContentsMargins(0, 24, 0, 24);
        column->addWidget(none);
    }
    // A long archive scrolls inside the dialog, so "Fechar" and every row stay within reach.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("taskArchivedPipesList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (int index = 0; index < archived.size(); ++index) {
        auto* row = new QHBoxLayout;
        auto* name = new QLabel(taskPipeName(archived.at(index), QStringLiteral("Pipeline")), list);
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        row->addWidget(name, 1);
        QPushButton* restore = makeTextButton(QStringLiteral("Restaurar"), list);
        restore->setIcon(themedIcon(u"unarchive", currentAccent().primary));
        QObject::connect(restore, &QPushButton::clicked, dialog, [dialog, index] { dialog->closeWith(index); });
        row->addWidget(restore, 0, Qt::AlignVCenter);
        rows->addLayout(row);
    }
    if (!archived.isEmpty()) {
        auto* scroll = new QScrollArea(dialog);
        scroll->setObjectName(QStringLiteral("taskArchivedPipesScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        // On the dialog's own surface.
        scroll->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        list->adjustSize();
        // Short lists get their own height plus 8, longer ones stop at 360 and scroll: a hint of
        // 100 gives 108, a hint of 400 gives 360.
        scroll->setMinimumHeight(std::min(360, list->sizeHint().height() + 8));
        column->addWidget(scroll, 1);
    } else {
        // The list widget has no parent until the scroll area takes it, so without rows it must be
        // deleted by hand.
        delete list;
    }
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(new DialogActions({ close }));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, archivedPipesDialogKey);
    // Leaving without a choice ends here. The range check below then guards archived.at, which
    // requires a valid index.
    if (!answer || !answer->canConvert<int>())
        co_return std::nullopt;
    const int chosen = answer->toInt();
    if (chosen < 0 || chosen >= archived.size())
        co_return std::nullopt;
    co_return archived.at(chosen);
}

} // namespace oravela

#include "moc_task_pipe_dialogs.cpp"
