/*
 * Shows the board's stages in a dialog where they can be added, edited, reordered and deleted.
 * Adding, moving and deleting go through run, which locks the dialog with m_busy, awaits the
 * write, reports a failure, then reloads and redraws. Editing saves inside its own form and comes
 * back here only to reload. After construction m_stages is replaced by reload alone, and redraw
 * rebuilds the rows from it. The dialog may be destroyed during a wait, so the coroutines check a
 * QPointer before they touch members again.
 */
#include "features/atendimento/widgets/inbox_stages_dialog.h"

#include "core/api/inbox/inbox_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/color_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "features/atendimento/models/inbox_board_rules.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/widgets/inbox_sheet_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace oravela {

namespace {

// Used for a new stage, for the edit form of a stage without a colour, and for a row's dot when
// the stored colour cannot be read.
const QString defaultStageColor = QStringLiteral("#6366F1");

// The object name tells which tool the button is and the row key which stage it belongs to, so a
// button can be matched with its successor after the rows are rebuilt.
AppIconButton* stageTool(const QString& icon, const QString& tooltip, const QJsonObject& stage, QWidget* parent)
{
    auto* button = new AppIconButton(AppIconKind::edit, tooltip, parent, 18, 32);
    button->setIconName(icon);
    button->setObjectName(QStringLiteral("inboxStageTool-") + icon);
    button->setProperty(RowFocusMemo::rowKeyProperty, inboxIdOf(stage));
    return button;
}

} // namespace

InboxStagesDialog::InboxStagesDialog(JsonList stages, QWidget* parent)
    : AppDialog(parent)
    , m_stages(sortedStages(stages))
    , m_rows(nullptr)
    , m_rowsBox(new QWidget)
    , m_name(new QLineEdit(this))
    , m_color(new AppColorPickerField(QStringLiteral("Cor"), defaultStageColor, this))
    , m_add(makeFilledButton(QStringLiteral("Adicionar"), this))
{
    setObjectName(QStringLiteral("inboxStagesDialog"));
    resize(520, 560);
    QVBoxLayout* layout = inboxSheetColumn(this, QStringLiteral("Etapas do quadro"));
    // This call fills m_rows, null until now, and gives the parentless m_rowsBox its owner. It has
    // to run before redraw, which uses both.
    layout->addWidget(inboxRowsScroll(m_rowsBox, m_rows, this), 1);
    layout->addWidget(new DividerLine(this));
    m_name->setObjectName(QStringLiteral("inboxNewStageName"));
    layout->addWidget(new AppFieldFrame(QStringLiteral("Nova etapa"), m_name, this));
    layout->addWidget(m_color);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    QPushButton* done = makeTextButton(QStringLiteral("Fechar"), this);
    // This button accepts the dialog, while the one in the header rejects it.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    actions->addWidget(done);
    actions->addWidget(m_add);
    layout->addLayout(actions);
    connect(m_add, &QPushButton::clicked, this, [this] { create(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { create(); });
    redraw();
}

// Carries one write at a time: a call made while another is under way is dropped without a notice.
// The write comes as a function, not as a started task, so nothing is sent before the busy check.
QCoro::Task<> InboxStagesDialog::run(std::function<QCoro::Task<>()> write, QString failureContext)
{
    if (m_busy)
        co_return;
    QPointer<InboxStagesDialog> self(this);
    m_busy = true;
    // Drawn at once so that the row buttons and the new stage form go off before the write is
    // awaited.
    redraw();
    // The failure is kept and handled after the try, since co_await is not allowed inside a catch
    // block and the reload below must run in either case.
    std::exception_ptr failure;
    try {
        QCoro::Task<> writing = write();
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        AppNotice::error(this, errorNotice(failureContext, failure));
    // Read again after any write: a move refused halfway has already changed one stage on the service.
    m_changed = true;
    QCoro::Task<> reloading = reload();
    co_await std::move(reloading);
    if (!self)
        co_return;
    // The lock is held through the reload too, so no button acts on a list that is about to be
    // replaced.
    m_busy = false;
    redraw();
}

// Replaces m_stages when the read succeeds; when it fails, the old list stays and a notice is
// shown. It does not redraw, so each caller does that afterwards.
QCoro::Task<> InboxStagesDialog::reload()
{
    QPointer<InboxStagesDialog> self(this);
    std::optional<JsonList> loaded;
    std::exception_ptr failure;
    try {
        QCoro::Task<JsonList> loading = readProvider(inboxApiProvider).getAtendimentoStages();
        auto awaitedLoaded = co_await std::move(loading);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (loaded)
        m_stages = sortedStages(*loaded);
    else
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar etapas"), failure));
}

// Reached from the button and from Enter in the name field. A blank name or a write under way ends
// it quietly.
QCoro::Task<> InboxStagesDialog::create()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty() || m_busy)
        co_return;
    QPointer<InboxStagesDialog> self(this);
    const QString color = m_color->color();
    // run keeps failures to itself, so this flag is how create learns that the stage was stored.
    // The lambda may hold it by reference because this frame waits until run has ended.
    bool created = false;
    const NewStage attempt { name, color };
    QCoro::Task<> running = run(
        [self, attempt, &created]() -> QCoro::Task<> {
            try {
                // The guard covers only the call that starts the request and is released before
                // the wait. The optional carries the started task out of that inner block.
                std::optional<QCoro::Task<QJsonObject>> creating;
                {
                    const WriteActionGuard keys(self->m_createWrites.begin(attempt));
                    creating.emplace(
                        readProvider(inboxApiProvider).createAtendimentoStage(attempt.name, attempt.color));
                }
                co_await std::move(*creating);
            } catch (...) {
                // The failed attempt is noted with its name and colour, then the error is thrown
                // on so that run can show it.
                if (self)
                    self->m_createWrites.failed(attempt, std::current_exception());
                throw;
            }
            created = true;
        },
        QStringLiteral("Erro ao criar etapa"));
    co_await std::move(running);
    if (!self || !created)
        co_return;
    // Emptied only after success: a refused name and its colour stay in the form for another try.
    m_name->clear();
    m_color->setColor(defaultStageColor);
}

// Opens a form over a copy of the stage. The form's own action does the saving, so run and its
// lock are not used here.
QCoro::Task<> InboxStagesDialog::edit(QJsonObject stage)
{
    QPointer<InboxStagesDialog> self(this);
    auto* form = new AppFormDialog(this, QStringLiteral("Editar etapa"), FormDialogSizing { .requestedWidth = 480 });
    form->setObjectName(QStringLiteral("inboxEditStageDialog"));
    auto* name = new QLineEdit(readText(stage, u"name"), form);
    name->setObjectName(QStringLiteral("inboxStageName"));
    form->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome"), name, form));
    const std::optional<QString> color = readOptionalText(stage, u"color");
    // A missing or empty colour opens the picker on the default one.
    auto* picker
        = new AppColorPickerField(QStringLiteral("Cor"), color && !color->isEmpty() ? *color : defaultStageColor, form);
    form->fields()->addFullWidthField(picker);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), form);
    connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"), form);
    auto* action = new SaveAction(form, save, QStringLiteral("Erro ao salvar etapa"));
    action->lockWhileSaving({ cancel, name, picker });
    const QString id = inboxIdOf(stage);
    connect(save, &QPushButton::clicked, action, [action, name, picker, id] {
        // A name of spaces only is trimmed to nothing, so the click does nothing and the form
        // stays open.
        const QString trimmed = name->text().trimmed();
        if (trimmed.isEmpty())
            return;
        const QJsonObject changes { { "name", trimmed }, { "color", picker->color() } };
        // The id and changes are captured by value, so the write does not depend on the form's
        // fields once it has begun.
        action->run([id, changes]() -> QCoro::Task<> {
            QCoro::Task<QJsonObject> saving = readProvider(inboxApiProvider).updateAtendimentoStage(id, changes);
            co_await std::move(saving);
        });
    });
    form->setActions({ cancel, save });
    name->setFocus();
    // The form is a child of this dialog and may go with it while open, so it is deleted
    // afterwards only if it still exists.
    const QPointer<AppFormDialog> shown(form);
    // Taken before the wait, as a shared value that outlives the form. A plain cancel leaves it
    // false and nothing is read again; an accepted form, or a lost answer, leads to the reload.
    const std::shared_ptr<const bool> answerLost = action->answerLost();
    const std::optional<int> result = co_await openDialog(form);
    if (shown)
        shown->deleteLater();
    // Left after a save whose answer was lost, the stage may be stored: read as if saved.
    if (!self || (result != QDialog::Accepted && !*answerLost))
        co_return;
    // Saved by the form before it closed: only the list is read again.
    m_changed = true;
    QCoro::Task<> reloading = reload();
    co_await std::move(reloading);
    if (self)
        redraw();
}

// The step is -1 for up and 1 for down: move(2, -1) asks for the stage at index 2 to change places
// with the one at index 1. An empty list of writes means there is nothing to do, and the dialog is
// not even locked.
QCoro::Task<> InboxStagesDialog::move(int index, int step)
{
    const QList<std::pair<QString, int>> writes = stageSwapWrites(m_stages, index, step);
    if (writes.isEmpty())
        co_return;
    QCoro::Task<> running = run(
        [writes]() -> QCoro::Task<> {
            // Sent one after the other; the first failure leaves the loop and reaches run, which
            // reads the stored order again.
            for (const auto& [id, position] : writes) {
                const QJsonObject changes { { "position", position } };
                QCoro::Task<QJsonObject> writing = readProvider(inboxApiProvider).updateAtendimentoStage(id, changes);
                co_await std::move(writing);
            }
        },
        QStringLiteral("Erro ao reordenar etapas"));
    co_await std::move(running);
}

// Asks first and goes on only with a yes. The dialog is not locked during the question; run takes
// the lock when the deletion starts.
QCoro::Task<> InboxStagesDialog::remove(QJsonObject stage)
{
    QPointer<InboxStagesDialog> self(this);
    ConfirmOptions question { .title = QStringLiteral("Excluir etapa"),
        .message = stageDeleteQuestion(stage),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    const QString id = inboxIdOf(stage);
    QCoro::Task<> running = run(
        [id]() -> QCoro::Task<> {
            QCoro::Task<> deleting = readProvider(inboxApiProvider).deleteAtendimentoStage(id);
            co_await std::move(deleting);
        },
        QStringLiteral("Erro ao excluir etapa"));
    co_await std::move(running);
}

QWidget* InboxStagesDialog::buildRow(const QJsonObject& stage, int index)
{
    auto* row = new QWidget(m_rowsBox);
    row->setObjectName(QStringLiteral("inboxStageRow"));
    auto* line = new QHBoxLayout(row);
    auto* dot = new QLabel(row);
    // Text that does not parse as a colour gives an invalid QColor, and the dot then takes the
    // default.
    QColor color = parseHexColor(readOptionalText(stage, u"color"));
    if (!color.isValid())
        color = QColor(defaultStageColor);
    // A radius of 7 on a 14 pixel square makes the dot round.
    dot->setFixedSize(14, 14);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 7px;").arg(color.name()));
    line->addWidget(dot);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(readText(stage, u"name"), row);
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    auto* badges = new QHBoxLayout;
    // A stage without a conversation count is shown with 0.
    badges->addWidget(new AppBadge(CountBadge::countLabel(int(readCount(stage, u"conversations_count").value_or(0)),
                                       QStringLiteral("conversa"), QStringLiteral("conversas")),
        BadgeTone::sage, {}, row));
    const bool system = readBool(stage, u"is_system");
    if (system)
        badges->addWidget(new AppBadge(QStringLiteral("Padrão"), BadgeTone::info, {}, row));
    badges->addStretch();
    texts->addLayout(badges);
    line->addLayout(texts, 1);
    AppIconButton* up = stageTool(QStringLiteral("arrow_upward"), QStringLiteral("Subir"), stage, row);
    // The ends of the list have nowhere to go: of three stages, index 0 cannot move up, and index
    // 2 cannot move down because 2 + 1 is not below 3.
    up->setEnabled(!m_busy && index > 0);
    // The captured index is the row's place when it was drawn; it stays right because the rows are
    // rebuilt after a reload.
    connect(up, &AppIconButton::clicked, this, [this, index] { move(index, -1); });
    line->addWidget(up);
    AppIconButton* down = stageTool(QStringLiteral("arrow_downward"), QStringLiteral("Descer"), stage, row);
    down->setEnabled(!m_busy && index + 1 < m_stages.size());
    connect(down, &AppIconButton::clicked, this, [this, index] { move(index, 1); });
    line->addWidget(down);
    AppIconButton* edit = stageTool(QStringLiteral("edit"), QStringLiteral("Editar"), stage, row);
    edit->setEnabled(!m_busy);
    connect(edit, &AppIconButton::clicked, this, [this, stage] { this->edit(stage); });
    line->addWidget(edit);
    // A system stage gets no delete button at all, though it can still be edited and moved.
    if (!system) {
        AppIconButton* remove = stageTool(QStringLiteral("delete"), QStringLiteral("Excluir"), stage, row);
        remove->setEnabled(!m_busy);
        connect(remove, &AppIconButton::clicked, this, [this, stage] { this->remove(stage); });
        line->addWidget(remove);
    }
    return row;
}

void InboxStagesDialog::redraw()
{
    // The focus has to be noted before the old rows are taken away, or there would be nothing left
    // to remember.
    m_focus.remember(m_rowsBox);
    // takeAt hands over the layout item but not its widget, so both are disposed of. The widget
    // goes through deleteLater because redraw can run inside the click of one of these very
    // buttons; it is hidden so that it does not linger over the new rows. The closing stretch has
    // no widget, only an item.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_stages.isEmpty()) {
        m_rows->addWidget(new EmptyState(QStringLiteral("Nenhuma etapa"),
            QStringLiteral("Crie a primeira etapa do quadro abaixo."), PageStateIconKind::inbox, m_rowsBox));
    }
    QList<QWidget*> rows;
    for (int index = 0; index < m_stages.size(); ++index) {
        rows.append(buildRow(m_stages.at(index), index));
        m_rows->addWidget(rows.last());
        // Shown now, so that the keyboard can go back to it at once.
        rows.last()->show();
    }
    // The stretch keeps a few rows together at the top; the next redraw takes it out with them.
    m_rows->addStretch();
    // A stored stage empties the form: typing into it while a write travels would be lost.
    m_name->setReadOnly(m_busy);
    m_color->setEnabled(!m_busy);
    m_add->setEnabled(!m_busy);
    // While a write travels every row button is off; the keyboard goes back once they are on again.
    if (!m_busy)
        m_focus.restore(rows);
}

} // namespace oravela
