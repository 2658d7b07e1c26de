/*
 * Builds two dialogs: a question whose answer goes back to the caller, and a list that acts on its
 * rows while it stays open. In the list a click enters runOnRow, which marks the row busy and
 * starts restoreRow or purgeRow; both end in settleRow. settleRow turns the outcome into a change
 * of m_tasks, and rebuild draws the rows from it. The dialog may be destroyed during a wait, so a
 * coroutine checks its QPointer before it touches members again.
 */
#include "features/tasks/widgets/task_archive_dialogs.h"

#include "core/async/while_alive.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace oravela {

namespace {

// Makes the dialog with its title already in place and hands the layout back through `column` for
// the caller to fill. `width` is the width of the content: the 48 added are the two side margins
// of 24, so 420 asks for 468.
AppDialog* taskAlertDialog(QWidget* context, const QString& title, int width, QVBoxLayout** column)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, width + 48)));
    *column = new QVBoxLayout(dialog);
    (*column)->setContentsMargins(24, 20, 24, 24);
    (*column)->setSpacing(16);
    auto* heading = new AppDialogTitle(title);
    heading->setShowCloseButton(true);
    (*column)->addWidget(heading);
    return dialog;
}

QString archivedTaskTitle(const QJsonObject& task) { return readText(task, u"title", QStringLiteral("Tarefa")); }

// The archived list: rows leave as their actions work.
class ArchivedTasksDialog : public AppDialog
{
public:
    ArchivedTasksDialog(QWidget* context, JsonList tasks, ArchivedTaskActions actions)
        : AppDialog(dialogParentFor(context))
        , m_tasks(std::move(tasks))
        , m_actions(std::move(actions))
        , m_context(context)
    {
        setObjectName(QStringLiteral("taskArchivedDialog"));
        setFixedWidth(int(DialogMetrics::dialogWidth(context, 520 + 48)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 24);
        column->setSpacing(12);
        auto* heading = new AppDialogTitle(QStringLiteral("Tarefas arquivadas"));
        heading->setShowCloseButton(true);
        column->addWidget(heading);
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The rows lie on the dialog's own surface.
        m_scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(m_scroll, 1);
        QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        column->addWidget(new DialogActions({ close }));
        rebuild();
    }

private:
    // Replaces the whole list widget with one made from m_tasks. Call it after each change of
    // m_tasks; m_busy is kept apart, so rows with a running action stay disabled in the new list.
    void rebuild()
    {
        // The map holds plain pointers to buttons of the old list, which setWidget deletes below,
        // so it is emptied before the new buttons go in.
        m_rowButtons.clear();
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("taskArchivedList"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        if (m_tasks.isEmpty()) {
            auto* none = new QLabel(QStringLiteral("Nenhuma tarefa arquivada."), list);
            none->setContentsMargins(0, 24, 0, 24);
            rows->addWidget(none);
        }
        for (const QJsonObject& task : std::as_const(m_tasks)) {
            const QString id = jsonIdAsString(task.value(u"id")).value_or(QString());
            auto* row = new QHBoxLayout;
            row->addWidget(new ElidedLabel(archivedTaskTitle(task), list), 1);
            QPushButton* restore = makeTextButton(QStringLiteral("Restaurar"), list);
            restore->setIcon(themedIcon(u"unarchive", currentAccent().primary));
            connect(restore, &QPushButton::clicked, this,
                [this, id] { runOnRow(id, [this, id] { return restoreRow(id); }); });
            row->addWidget(restore);
            auto* purge
                = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir definitivamente"), list, 20, 36);
            purge->setIconName(QStringLiteral("delete"));
            purge->setObjectName(QStringLiteral("taskArchivedPurge"));
            connect(purge, &AppIconButton::clicked, this, [this, id, title = archivedTaskTitle(task)] {
                runOnRow(id, [this, id, title] { return purgeRow(id, title); });
            });
            row->addWidget(purge);
            m_rowButtons.insert(id, { restore, purge });
            // Another row's action may have caused this rebuild while this row's own is still
            // running; without this call its new buttons would be clickable.
            showRowBusy(id);
            rows->addLayout(row);
        }
        rows->addStretch(1);
        // The scroll area takes ownership of the new list and deletes the previous one together
        // with its buttons.
        m_scroll->setWidget(list);
        // After setWidget, which fills the widget's background.
        list->setAutoFillBackground(false);
        // The area asks for the height of its rows up to 360 and scrolls beyond that: a list 100
        // high gives 108, one 500 high gives 360.
        m_scroll->setMinimumHeight(std::min(360, list->sizeHint().height() + 8));
    }

    // One action at a time per row: a second click while the first is answered would send it twice.
    void runOnRow(const QString& id, const std::function<QCoro::Task<>()>& action)
    {
        if (m_busy.contains(id))
            return;
        m_busy.insert(id);
        showRowBusy(id);
        // The row is freed once the whole action has ended, which for purgeRow includes the
        // confirmation and for a lost answer the reread. If the row has left the list by then,
        // showRowBusy finds no buttons and does nothing.
        whileAlive(this, action(), [this, id] {
            m_busy.remove(id);
            showRowBusy(id);
        });
    }

    void showRowBusy(const QString& id)
    {
        for (QWidget* button : m_rowButtons.value(id))
            button->setEnabled(!m_busy.contains(id));
    }

    QCoro::Task<> restoreRow(QString id)
    {
        // `restore` is called without a check, as `purge` is below, so the caller must set both;
        // `reread` may be left empty.
        QCoro::Task<ArchivedTaskWrite> restoring = m_actions.restore(id);
        return settleRow(id, std::move(restoring));
    }

    // The id and title are taken by value because the coroutine still needs them after its waits,
    // when the click that passed them is over.
    QCoro::Task<> purgeRow(QString id, QString title)
    {
        const QPointer<ArchivedTasksDialog> self(this);
        const ConfirmOptions question { QStringLiteral("Excluir definitivamente"),
            QStringLiteral("Excluir \"") + title
                + QStringLiteral("\" de vez? Isso apaga a tarefa, os comentários e os anexos dela, e não tem como "
                                 "desfazer."),
            QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
        // The row is already busy while the question is open. Declining ends the coroutine without
        // a request, and runOnRow then enables the buttons again.
        QCoro::Task<bool> asking = confirmAction(this, question);
        const bool confirmed = co_await std::move(asking);
        if (!self || !confirmed)
            co_return;
        QCoro::Task<ArchivedTaskWrite> purging = m_actions.purge(id);
        QCoro::Task<> settling = settleRow(id, std::move(purging));
        co_await std::move(settling);
    }

    // Once `action` ended: a done row leaves, a refused one stays, and after a lost answer the list is read again.
    QCoro::Task<> settleRow(QString id, QCoro::Task<ArchivedTaskWrite> action)
    {
        const QPointer<ArchivedTasksDialog> self(this);
        // Everything after this wait reads members, so a dialog destroyed in the meantime ends the
        // coroutine here; the request itself has already run.
        const ArchivedTaskWrite end = co_await std::move(action);
        if (!self)
            co_return;
        if (end == ArchivedTaskWrite::done)
            removeRow(id);
        // `done` was handled above and `failed` changes nothing in the list, so both leave here.
        // Only `unknown` goes on, and only if the caller gave a way to read the list.
        if (end != ArchivedTaskWrite::unknown || !m_actions.reread)
            co_return;
        // Being optional, it tells a failed read from an empty list: a failed one keeps the
        // current rows, an empty one shows the "Nenhuma tarefa arquivada." line.
        std::optional<JsonList> fresh;
        try {
            QCoro::Task<JsonList> reading = m_actions.reread();
            auto awaitedFresh = co_await std::move(reading);
            fresh = std::move(awaitedFresh);
        } catch (...) {
            // The rows stay as they were; the notice of the lost answer already asked to check.
        }
        if (!self || !fresh)
            co_return;
        // The fresh list replaces all the rows, not just the one whose answer was lost.
        m_tasks = std::move(*fresh);
        rebuild();
    }

    // Drops the row from the dialog's own copy without asking the server again.
    void removeRow(const QString& id)
    {
        JsonList kept;
        for (const QJsonObject& task : std::as_const(m_tasks)) {
            if (jsonIdAsString(task.value(u"id")) != id)
                kept.append(task);
        }
        m_tasks = std::move(kept);
        rebuild();
    }

    // The dialog's own copy of the tasks, from which rebuild draws the rows.
    JsonList m_tasks;
    // Ids of the rows with an action running. It outlives the row widgets, which each rebuild
    // replaces.
    QSet<QString> m_busy;
    // The two buttons of each row by task id; the list widget inside m_scroll owns them.
    QHash<QString, QList<QWidget*>> m_rowButtons;
    ArchivedTaskActions m_actions;
    QPointer<QWidget> m_context;
    QScrollArea* m_scroll;
};

} // namespace

QCoro::Task<std::optional<TaskRemoveChoice>> showTaskRemoveDialog(QWidget* context, QString title)
{
    QVBoxLayout* column = nullptr;
    AppDialog* dialog = taskAlertDialog(context, QStringLiteral("Excluir tarefa"), 420, &column);
    dialog->setObjectName(QStringLiteral("taskRemoveDialog"));
    auto* text = new QLabel(QStringLiteral("O que fazer com \"") + title
        + QStringLiteral("\"?\n\nArquivar tira do quadro e guarda em Tarefas arquivadas — dá para restaurar quando "
                         "quiser.\n\nExcluir de vez apaga a tarefa, os comentários e os anexos dela, e não tem como "
                         "desfazer."));
    // The title is free text; as plain text, markup inside it is shown literally and not rendered.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* archive = makeTextButton(QStringLiteral("Arquivar"));
    QPushButton* purge = makeFilledButton(QStringLiteral("Excluir de vez"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The values passed to closeWith are decoded after the wait below: 0 means archive, 1 means
    // purge. Change both places together.
    QObject::connect(archive, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(0); });
    QObject::connect(purge, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(1); });
    column->addWidget(new DialogActions({ cancel, archive, purge }));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, taskRemoveDialogKey);
    // A dialog left without a choice gives no usable value. It must be caught here, since toInt on
    // an invalid QVariant gives 0, which would read as archive.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toInt() == 1 ? TaskRemoveChoice::purge : TaskRemoveChoice::archive;
}

QCoro::Task<> showArchivedTasksDialog(QWidget* context, JsonList tasks, ArchivedTaskActions actions)
{
    auto* dialog = new ArchivedTasksDialog(context, std::move(tasks), std::move(actions));
    // The wait lasts until the list is closed. Its answer carries nothing, because each row's
    // action was already carried out while the dialog was open.
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, archivedTasksDialogKey);
    Q_UNUSED(answer);
}

} // namespace oravela
