/*
 * Asks the user the questions that come up while the plan's schedule is arranged. The add dialog
 * lists the plan's lines with their placed counts, reports a pick through a signal and stays open;
 * it only reads the editor and leaves the placing to whoever listens. The other three are
 * coroutines that end with the answer: the note and the duplicate targets come back as optionals,
 * empty when nothing was confirmed, and the recurrence as a plain bool.
 */
#include "features/treatment_plans/widgets/plan_protocol_dialogs.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_protocol.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

// The editor is kept by reference and read at every refresh, so it has to outlive the dialog.
PlanProtocolAddDialog::PlanProtocolAddDialog(QWidget* context, const PlanEditor& editor)
    : AppDialog(dialogParentFor(context))
    , m_editor(editor)
{
    setObjectName(QStringLiteral("planProtocolAddDialog"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    column->addWidget(new AppDialogTitle(QStringLiteral("Adicionar ao cronograma")));
    auto* options = new QWidget(this);
    m_options = new QVBoxLayout(options);
    m_options->setContentsMargins(0, 0, 0, 0);
    m_options->setSpacing(4);
    column->addWidget(options);
    QPushButton* done = makeFilledButton(QStringLiteral("Concluir"));
    connect(done, &QPushButton::clicked, this, [this] { closeWith(true); });
    column->addWidget(new DialogActions({ done }));
    refreshOptions();
}

// Builds the whole list again from the editor's current state. It has to run after each placement,
// or the counts and the disabled lines would be out of date.
void PlanProtocolAddDialog::refreshOptions()
{
    // takeAt hands over the layout item but not its widget, so each is disposed of separately.
    while (QLayoutItem* item = m_options->takeAt(0)) {
        if (item->widget()) {
            // Deletion is deferred because a refresh may be running inside the click of one of
            // these buttons. Until the event loop deletes them they would stay on screen beside
            // the new ones, so they are hidden at once.
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    const AppColorsExt& colors = appColors();
    for (const PlanCompositionItem* line : m_editor.state().referencedItems()) {
        const int placed = planPlacedCount(m_editor.state(), line->localId);
        // A line with quantity 3 can be picked at 2/3 and is disabled, with its count in the
        // danger colour, at 3/3. More placements than the quantity, such as 4/3, count as full
        // too.
        const bool full = placed >= line->quantity();
        auto* option = new QPushButton(m_options->parentWidget());
        option->setObjectName(QStringLiteral("planProtocolOption"));
        option->setProperty("variant", QStringLiteral("menuItem"));
        option->setEnabled(!full);
        auto* row = new QHBoxLayout(option);
        row->setContentsMargins(12, 6, 12, 6);
        QLabel* label = makeWrappedLabel(planItemLabel(m_editor.catalogues(), *line), option, full ? "muted" : nullptr);
        // The labels cover the button, so they let mouse events through; otherwise a click on the
        // text wouldn't reach it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label, 1);
        auto* count = new QLabel(QStringLiteral("%1/%2").arg(placed).arg(line->quantity()), option);
        count->setAttribute(Qt::WA_TransparentForMouseEvents);
        count->setStyleSheet(full ? QStringLiteral("color: %1; font-weight: 700;").arg(colors.danger.name())
                                  : QStringLiteral("color: %1;").arg(colors.inkMuted.name()));
        row->addWidget(count);
        option->setMinimumHeight(40);
        // The button's own text is empty because a child label draws it, so the wording is also
        // kept as a property of the button.
        option->setProperty("label", label->text());
        // The id is copied for the handler: `line` points into the editor's state and may no
        // longer be valid when the click comes.
        const int localId = line->localId;
        connect(option, &QPushButton::clicked, this, [this, localId] { Q_EMIT picked(localId); });
        m_options->addWidget(option);
        option->show();
    }
}

// No value means the dialog was left without saving, whereas saving a blank field returns an empty
// string. Callers must keep the two apart, as the second is a confirmed blank note. The note is
// taken by value so that it lives in the coroutine across the wait.
QCoro::Task<std::optional<QString>> askPlanEntryNote(QWidget* context, QString note)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Observação do agendamento"), { .requestedWidth = 420 });
    dialog->setObjectName(QStringLiteral("planProtocolNoteDialog"));
    auto* field = new QPlainTextEdit(note);
    field->setObjectName(QStringLiteral("planProtocolNote"));
    // Tab moves on to the buttons instead of being typed into the note.
    field->setTabChangesFocus(true);
    field->setPlaceholderText(QStringLiteral("Ex.: aplicar em jejum, trazer exames…"));
    // Room for three lines plus 24 pixels: a line spacing of 16 gives 72.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 24);
    dialog->fields()->addFullWidthField(field);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(
        save, &QPushButton::clicked, dialog, [dialog, field] { dialog->closeWith(field->toPlainText().trimmed()); });
    dialog->setActions({ cancel, save });
    // The focus is asked for on the next turn of the event loop, once the dialog has been started
    // below. With the field as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, field, qOverload<>(&QWidget::setFocus));
    auto running = runAppDialog(dialog, planProtocolNoteDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString().trimmed();
}

// Offers one checkbox per option and returns the numbers of the ticked ones. Confirming with
// nothing ticked gives an empty set, not the missing value that cancelling gives.
QCoro::Task<std::optional<QSet<int>>> pickPlanDuplicateTargets(
    QWidget* context, QString title, QList<std::pair<int, QString>> options)
{
    // With no options there is only a notice, and the caller gets the same missing value as for a
    // cancel.
    if (options.isEmpty()) {
        AppNotice::info(context, QStringLiteral("O plano não tem outro destino para duplicar."));
        co_return std::nullopt;
    }
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("planDuplicateTargetsDialog"));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->addWidget(new AppDialogTitle(title));
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    // The set is shared by the checkbox handlers and the "Duplicar" handler, and the shared
    // pointer keeps it alive as long as any of them is connected.
    const auto chosen = std::make_shared<QSet<int>>();
    for (const auto& [number, label] : options) {
        auto* box = new QCheckBox(label, list);
        box->setObjectName(QStringLiteral("planDuplicateTarget"));
        QObject::connect(box, &QCheckBox::toggled, dialog, [chosen, number = number](bool on) {
            if (on)
                chosen->insert(number);
            else
                chosen->remove(number);
        });
        rows->addWidget(box);
    }
    rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    // Allows 32 pixels per option up to 360: five options ask for 160, while twelve would need 384
    // and are capped, so the list scrolls.
    scroll->setMinimumHeight(std::min<int>(int(options.size()) * 32, 360));
    column->addWidget(scroll, 1);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* duplicate = makeFilledButton(QStringLiteral("Duplicar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(duplicate, &QPushButton::clicked, dialog, [dialog, chosen] {
        // The dialog's answer travels as a QVariant, so the set is packed into a list here and
        // turned back into a set after the wait.
        QVariantList numbers;
        for (const int number : std::as_const(*chosen))
            numbers.append(number);
        dialog->closeWith(numbers);
    });
    column->addWidget(new DialogActions({ cancel, duplicate }));
    auto running = runAppDialog(dialog, planDuplicateTargetsDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer)
        co_return std::nullopt;
    QSet<int> numbers;
    for (const QVariant& number : answer->toList())
        numbers.insert(number.toInt());
    co_return numbers;
}

// The bool has no third state, so the caller can't tell "Só nesta semana" from any other way of
// not applying the recurrence.
QCoro::Task<bool> confirmPlanRecurrence(QWidget* context, QString question)
{
    auto asking = confirmAction(context,
        { .title = QStringLiteral("Repetir nas próximas semanas?"),
            .message = question,
            .confirmLabel = QStringLiteral("Aplicar recorrência"),
            .cancelLabel = QStringLiteral("Só nesta semana") });
    const bool apply = co_await std::move(asking);
    co_return apply;
}

} // namespace oravela

#include "moc_plan_protocol_dialogs.cpp"
