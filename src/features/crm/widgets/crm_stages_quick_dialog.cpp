/*
 * Shows the funnel's stages in a small dialog where they can be added and renamed. load() starts a
 * read into m_stages, and redraw() turns that state into an error, a loading sign or one row per
 * stage. create() and rename() both ask for a name through the same prompt, which sends the
 * request itself, and then call load() if something was or may have been stored. The list on
 * screen thus comes from the service's answer and is not patched locally.
 */
#include "features/crm/widgets/crm_stages_quick_dialog.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/widgets/crm_list_body.h"
#include "features/document_folders/name_prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// The same prompt for a new stage and a new name; a blank name sends nothing. `lost` is set when a save's
// answer was lost: the stage may be stored, so the list is read again even when the prompt is left.
NamePrompt crmStageNamePrompt(const QString& title, const QString& initial, const QString& failure,
    std::function<QCoro::Task<>(QString)> save, const std::shared_ptr<bool>& lost)
{
    NamePrompt prompt;
    prompt.title = title;
    prompt.initial = initial;
    prompt.failureContext = failure;
    // The prompt keeps its own copy of the save function and a share of the flag, so both outlive
    // this call. The caller reads the same flag once the prompt has ended.
    prompt.save = [save = std::move(save), lost](QString name) { return notingLostAnswer(save(name), lost); };
    prompt.submitOnEnter = false;
    return prompt;
}

// The name is taken by value because a coroutine keeps its parameters in its frame; a reference
// could dangle while the request is awaited.
QCoro::Task<> crmCreateStage(QString name)
{
    const QJsonObject stage { { "name", name } };
    QCoro::Task<QJsonObject> creating = readProvider(crmFunnelApiProvider).createCrmStage(stage);
    co_await std::move(creating);
}

// The body carries the name alone, so a rename from this dialog sends no colour.
QCoro::Task<> crmRenameStage(QString id, QString name)
{
    const QJsonObject changes { { "name", name } };
    QCoro::Task<QJsonObject> renaming = readProvider(crmFunnelApiProvider).updateCrmStage(id, changes);
    co_await std::move(renaming);
}

} // namespace

CrmStagesQuickDialog::CrmStagesQuickDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
    , m_body(new CrmListBody(QString()))
{
    setObjectName(QStringLiteral("crmStagesQuickDialog"));
    setWindowTitle(QStringLiteral("Gerenciar estágios"));
    // The width is fixed at what DialogMetrics gives for a requested 360, measured against the
    // context widget.
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Gerenciar estágios")));
    m_body->setMinimumHeight(120);
    m_body->setMaximumHeight(320);
    column->addWidget(m_body);
    // A retry from the error state runs the same load() as the first opening.
    connect(m_body, &CrmListBody::retryRequested, this, &CrmStagesQuickDialog::load);
    column->addWidget(new DividerLine);
    auto* note = new QLabel(QStringLiteral("Excluir e reordenar ficam na aba Funil."));
    note->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(note);
    QPushButton* create = makeTextButton(QStringLiteral("Novo estágio"));
    create->setIcon(appIcon(AppIconKind::add, palette().color(QPalette::ButtonText), 18));
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(create, &QPushButton::clicked, this, &CrmStagesQuickDialog::create);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(new DialogActions({ create, close }));
    // The first read starts during construction, so the dialog already has a state to show when it
    // opens.
    load();
}

void CrmStagesQuickDialog::load()
{
    // The optional lets the task be created inside the guarded block and used after it. The guard
    // names this dialog as the request's owner, and it covers just the call that makes the
    // request.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(crmFunnelApiProvider).getCrmStages());
    }
    loadInto(this, m_stages, std::move(*task), [this](std::exception_ptr) { redraw(); });
    // Drawn at once as well as from the callback: on the first load there is no value yet, so this
    // call shows the loading sign until the answer arrives.
    redraw();
}

void CrmStagesQuickDialog::redraw()
{
    // The error takes the list's place just when there is nothing to show. If a reload fails while
    // m_stages still holds stages, the rows stay and no error text appears here.
    if (m_stages.status() == LoadStatus::failed && !m_stages.hasValue()) {
        m_body->showError(QStringLiteral("Não foi possível carregar os estágios."));
        return;
    }
    if (!m_stages.hasValue()) {
        m_body->showLoading();
        return;
    }
    QList<QWidget*> rows;
    // The value is dereferenced safely because both branches above return when m_stages has none.
    for (const QJsonObject& stage : *m_stages.value())
        rows.append(stageRow(stage));
    m_body->showRows(rows);
}

QWidget* CrmStagesQuickDialog::stageRow(const QJsonObject& stage)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("crmStageRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* name = new QLabel(readText(stage, u"name"), row);
    // Stage names are typed by users, so a name such as "<b>Novo</b>" is shown as written instead
    // of being read as rich text.
    name->setTextFormat(Qt::PlainText);
    line->addWidget(name, 1);
    auto* rename = new AppIconButton(AppIconKind::edit, QStringLiteral("Renomear"), row, 18, 32);
    line->addWidget(rename);
    // The stage is captured by value, so the row keeps the record it was built from even after
    // m_stages is replaced. The explicit this-> is needed because the local button named rename
    // hides the method.
    connect(rename, &AppIconButton::clicked, this, [this, stage] { this->rename(stage); });
    return row;
}

void CrmStagesQuickDialog::create()
{
    const auto lost = std::make_shared<bool>(false);
    const NamePrompt prompt = crmStageNamePrompt(
        QStringLiteral("Novo estágio"), QString(), QStringLiteral("Erro ao criar o estágio"), crmCreateStage, lost);
    whileAlive(this, promptName(this, prompt), [this, lost](std::optional<QString> saved) {
        // A prompt left without a saved name normally ends here with no reload. The flag covers
        // the case where the request went out but its answer was lost.
        if (saved || *lost)
            load();
    });
}

// The stage comes by value, since a reload may replace the row, and the copy its click handler
// holds, while the prompt is open.
void CrmStagesQuickDialog::rename(QJsonObject stage)
{
    // The id is read before the prompt opens and captured alone, so the save function does not
    // depend on the stage object.
    const QString id = jsonIdAsString(stage.value(u"id")).value_or(QString());
    const auto lost = std::make_shared<bool>(false);
    const NamePrompt prompt = crmStageNamePrompt(
        QStringLiteral("Renomear estágio"), readText(stage, u"name"), QStringLiteral("Erro ao renomear o estágio"),
        [id](QString name) { return crmRenameStage(id, name); }, lost);
    whileAlive(this, promptName(this, prompt), [this, lost](std::optional<QString> saved) {
        if (saved || *lost)
            load();
    });
}

QCoro::Task<> showCrmStagesQuickDialog(QWidget* context)
{
    // The dialog's result is dropped: callers learn that it closed, not whether a stage changed,
    // so they have to read the stages again themselves.
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(new CrmStagesQuickDialog(context), QString());
    co_await std::move(asking);
}

} // namespace oravela

#include "moc_crm_stages_quick_dialog.cpp"
