/*
 * Lists the stages of a shared CrmFunnelState and writes changes to the service, never to the rows
 * themselves. After a write the state is loaded again, and its changed signal rebuilds the list.
 * Adding, editing and deleting are coroutines started by the buttons; since the dialog may close
 * while one waits, each holds a QPointer and checks it before touching members. The state is held
 * by reference and has to outlive the dialog.
 */
#include "features/crm/widgets/crm_funnel_stages_dialog.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/request_owner.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/notices/app_notice.h"
#include "features/crm/models/crm_funnel_state.h"
#include "features/crm/widgets/crm_list_body.h"
#include "features/crm/widgets/crm_stage_edit_dialog.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace oravela {

namespace {

const QString newStageColor = QStringLiteral("#6366f1");

} // namespace

CrmFunnelStagesDialog::CrmFunnelStagesDialog(QWidget* context, CrmFunnelState& state, bool restoring)
    : AppDialog(dialogParentFor(context))
    , m_state(state)
    , m_body(new CrmListBody(QStringLiteral("Nenhum estágio ainda.")))
{
    setObjectName(QStringLiteral("crmFunnelStagesDialog"));
    setWindowTitle(QStringLiteral("Estágios do funil"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Estágios do funil")));
    m_body->setMinimumHeight(120);
    m_body->setMaximumHeight(320);
    column->addWidget(m_body);
    column->addWidget(new DividerLine);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("crmNewStageName"));
    column->addWidget(new AppFieldFrame(QStringLiteral("Novo estágio"), m_name));
    m_color = new AppColorPickerField(QStringLiteral("Cor"), newStageColor);
    m_color->setObjectName(QStringLiteral("crmNewStageColor"));
    // The colour the field reports is set back on it, and add() later reads it from color().
    connect(m_color, &AppColorPickerField::colorChanged, m_color, &AppColorPickerField::setColor);
    column->addWidget(m_color);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    QPushButton* restore = makeTextButton(QStringLiteral("Restaurar padrão"));
    restore->setObjectName(QStringLiteral("crmStagesRestore"));
    // The flag is read once, here: the button keeps this state for as long as the dialog is open.
    restore->setEnabled(!restoring);
    m_add = makeFilledButton(QStringLiteral("Adicionar"));
    m_add->setObjectName(QStringLiteral("crmStagesAdd"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Restores nothing itself: the dialog closes with this choice, and showCrmFunnelStagesDialog
    // turns it into true for the caller to act on.
    connect(restore, &QPushButton::clicked, this, [this] { closeWith(restoreChoice); });
    connect(m_add, &QPushButton::clicked, this, [this] { whileAlive(this, add(), [] {}); });
    // Enter goes through the button, and click() does nothing on a disabled one, so it cannot send
    // a second stage while the first is on its way.
    connect(m_name, &QLineEdit::returnPressed, m_add, &QPushButton::click);
    column->addWidget(new DialogActions({ close, restore, m_add }));
    connect(&m_state, &CrmFunnelState::changed, this, &CrmFunnelStagesDialog::redraw);
    // The signal tells only of later changes, so the stages already loaded are drawn by hand.
    redraw();
}

// Builds the rows anew each time, so what has to survive a redraw, such as a deletion under way,
// is kept in m_removing and not in the buttons.
void CrmFunnelStagesDialog::redraw()
{
    QList<QWidget*> rows;
    for (const QJsonObject& stage : m_state.stages())
        rows.append(stageRow(stage));
    m_body->showRows(rows);
}

QWidget* CrmFunnelStagesDialog::stageRow(const QJsonObject& stage)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("crmFunnelStageRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new QLabel(readText(stage, u"name"), row);
    // A name that looks like markup is shown as typed instead of being rendered by the label.
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    const int leads = int(stage.value(u"leads").toArray().size());
    auto* count = new QLabel(countedText(leads, QStringLiteral("lead"), QStringLiteral("leads")), row);
    count->setObjectName(QStringLiteral("crmFunnelStageCount"));
    count->setTextFormat(Qt::PlainText);
    count->setProperty("textRole", QStringLiteral("caption"));
    texts->addWidget(count);
    line->addLayout(texts, 1);
    auto* edit = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar estágio"), row, 18, 32);
    edit->setObjectName(QStringLiteral("crmFunnelStageEdit"));
    // Written with this-> because the local button hides the method of the same name. The stage is
    // captured by value, so a redraw or reload cannot change it under the handler.
    connect(edit, &AppIconButton::clicked, this, [this, stage] { whileAlive(this, this->edit(stage), [] {}); });
    line->addWidget(edit);
    // Only a stage without leads can be deleted; one with 3 leads gets no button at all.
    if (leads == 0) {
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), row, 18, 32);
        remove->setIconName(QStringLiteral("delete"));
        remove->setObjectName(QStringLiteral("crmFunnelStageDelete"));
        const QString id = jsonIdAsString(stage.value(u"id")).value_or(QString());
        // A row rebuilt while its deletion is still running comes back disabled.
        remove->setEnabled(!m_removing.contains(id));
        connect(remove, &AppIconButton::clicked, this, [this, id, remove] {
            if (m_removing.contains(id))
                return;
            // Marked before the request starts, so a second click or a redraw in the meantime
            // already finds the id.
            m_removing.insert(id);
            remove->setEnabled(false);
            whileAlive(this, this->remove(id), [] {});
        });
        line->addWidget(remove);
    }
    return row;
}

QCoro::Task<> CrmFunnelStagesDialog::add()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty() || !m_add->isEnabled())
        co_return;
    QPointer<CrmFunnelStagesDialog> self(this);
    const QString color = m_color->color();
    QJsonObject stage { { "name", name } };
    if (!color.isEmpty())
        stage.insert("color", color);
    m_add->setEnabled(false);
    // The request starts inside the block, where both guards stand, and is awaited after it, when
    // they are gone. Awaiting inside would leave them standing while the event loop runs other
    // code. The optional carries the task out of the block.
    std::optional<QCoro::Task<QJsonObject>> creating;
    {
        const RequestOwnerGuard owner(this);
        // The same stage asked again after a lost answer resends its key: the service makes it once.
        const WriteActionGuard keys(m_creates.begin(stage));
        creating.emplace(readProvider(crmFunnelApiProvider).createCrmStage(stage));
    }
    try {
        co_await std::move(*creating);
    } catch (...) {
        // What was typed stays for another try.
        if (self) {
            const std::exception_ptr failure = std::current_exception();
            // Reported with the same stage that was passed to begin, which is how a repeat of it
            // can be matched to this failure.
            m_creates.failed(stage, failure);
            m_add->setEnabled(true);
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao criar estágio"), failure));
            // It may have been made though the answer was lost: the rows read again show it.
            if (isOutcomeUnknown(failure))
                m_state.load();
        }
        co_return;
    }
    // The stage was created, but with the dialog gone there are no fields to clear and no member
    // may be used, m_state included.
    if (!self)
        co_return;
    m_add->setEnabled(true);
    // Only what was sent is cleared: a next stage typed or coloured while this one travelled stays.
    if (m_name->text().trimmed() == name)
        m_name->clear();
    if (m_color->color() == color)
        m_color->setColor(newStageColor);
    m_state.load();
}

// Takes the stage by value, so the coroutine keeps its own copy across the wait. A cancelled edit
// changes nothing and costs no reload.
QCoro::Task<> CrmFunnelStagesDialog::edit(QJsonObject stage)
{
    QPointer<CrmFunnelStagesDialog> self(this);
    QCoro::Task<bool> editing = showCrmStageEditDialog(this, stage);
    const bool saved = co_await std::move(editing);
    if (self && saved)
        m_state.load();
}

QCoro::Task<> CrmFunnelStagesDialog::remove(QString stageId)
{
    QPointer<CrmFunnelStagesDialog> self(this);
    // Started under the guards and awaited outside them, as in add().
    std::optional<QCoro::Task<void>> deleting;
    {
        const RequestOwnerGuard owner(this);
        // Deleted again after a lost answer, the stage goes under the first key: the service answers as it did.
        const WriteActionGuard keys(m_deletions.begin(stageId));
        deleting.emplace(readProvider(crmFunnelApiProvider).deleteCrmStage(stageId));
    }
    try {
        co_await std::move(*deleting);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        m_deletions.failed(stageId, failure);
        // Unmarked before redraw, which reads m_removing: in the other order the rebuilt button
        // would stay disabled and the deletion could not be tried again.
        m_removing.remove(stageId);
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao excluir estágio"), failure));
        redraw();
        // It may be gone though the answer was lost: the rows read again show what the service keeps.
        if (isOutcomeUnknown(failure))
            m_state.load();
        co_return;
    }
    // The id stays marked: until the rows are read again the stage still shows, and it is gone.
    if (self)
        m_state.load();
}

QCoro::Task<bool> showCrmFunnelStagesDialog(QWidget* context, CrmFunnelState& state, bool restoring)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmFunnelStagesDialog(context, state, restoring), QStringLiteral("crmFunnelStages"));
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Closing without a choice leaves no answer and gives false, even if stages were added, edited
    // or deleted meanwhile; those changes reach the caller through the state.
    co_return answer && answer->toString() == CrmFunnelStagesDialog::restoreChoice;
}

} // namespace oravela

#include "moc_crm_funnel_stages_dialog.cpp"
