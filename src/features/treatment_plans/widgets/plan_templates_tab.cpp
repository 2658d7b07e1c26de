/*
 * Keeps the loaded templates in one load state and draws the page from it: loading, searching and
 * the start and end of a write lead to redraw, which filters the list and picks what to show. Card
 * actions arrive as a key and go to duplicate or remove. Two sets hold the ids of writes on their
 * way; the cards' buttons consult them, so a change to a set needs a redraw to be seen. A write
 * that succeeded, or whose outcome is unknown, reloads the list.
 */
#include "features/treatment_plans/widgets/plan_templates_tab.h"

#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "features/treatment_plans/models/plan_list_rules.h"
#include "features/treatment_plans/widgets/plan_list_cards.h"
#include "features/treatment_plans/widgets/plan_reason_dialog.h"

#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <functional>

namespace oravela {

namespace {

// A record without a readable id gives an empty text instead of failing.
QString templateId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

// "Excluir modelo" with its reason, the deletion sent from the dialog.
QCoro::Task<PlanReasonSent> askTemplateDeletion(
    QWidget* context, QString title, std::function<QCoro::Task<>(QString)> send)
{
    // The ten characters are counted after trimming: "duplicado" has nine and leaves the button
    // disabled.
    PlanReasonQuestion question { .title = QStringLiteral("Excluir modelo"),
        .label = QStringLiteral("Motivo da exclusão"),
        .note
        = QStringLiteral("O modelo \"%1\" sai da lista; os planos já criados a partir dele não mudam.").arg(title),
        .confirmLabel = QStringLiteral("Excluir"),
        .minimumLength = 10,
        .width = 420,
        .dialogKey = planTemplateDeletionDialogKey,
        .destructive = true,
        .failureWording
        = [](std::exception_ptr error) { return requestFailureNotice(QStringLiteral("Erro ao excluir"), error); } };
    auto asking
        = askPlanReasonAndSend(context, std::move(question), QStringLiteral("Erro ao excluir"), std::move(send));
    const PlanReasonSent sent = co_await std::move(asking);
    co_return sent;
}

} // namespace

PlanTemplatesTab::PlanTemplatesTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("planTemplatesTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Planos de Acompanhamento"));
    header->setSubtitle(QStringLiteral("Modelos reutilizáveis para criar planos de tratamento na ficha do paciente."));
    m_scaffold->setHeader(header);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_filters = new FilterBar(QStringLiteral("Buscar modelo"), QStringLiteral("Título ou descrição"), body);
    m_filters->setObjectName(QStringLiteral("planTemplatesFilters"));
    m_filters->searchField()->setObjectName(QStringLiteral("planTemplatesSearch"));
    m_filters->setClearFiltersEnabled(true);
    // Only the search: its chip shows under it at once, with no card to open.
    m_filters->setAlwaysExpanded(true);
    m_filters->setHandlers(this,
        { .searchChanged = [this](const QString&) { redraw(); },
            .clearFilters =
                [this] {
                    m_filters->clearSearch();
                    // Asked for here as well, so the full list returns whether or not clearing the
                    // field reports a search change.
                    redraw();
                } });
    // Above the list and its states: a failed reload shows its error under what was typed.
    m_scaffold->setToolbar(m_filters);
    // A first measure, taken before the tab is laid out; resizeEvent replaces the tiles if the
    // real width falls on the other side of the breakpoint.
    m_compactTiles = AppBreakpoints::isCompact(this);
    m_cards = new DataCardList(tiles(*m_compactTiles), body);
    m_cards->setObjectName(QStringLiteral("planTemplatesCards"));
    m_cards->setShowActions(true);
    // The tab may sit in a manage dialog: leaving for the editor closes it first.
    connect(m_cards, &DataCardList::cardActivated, this, [](const QJsonObject& planTemplate) {
        // The id is encoded because it becomes one segment of the path.
        readProvider(openDialogsObserverProvider)
            .goClosingModals(QStringLiteral("/planos/") + encodePathSegment(templateId(planTemplate))
                + QStringLiteral("/editar?template=true"));
    });
    // The keys are the ones given to the actions in tiles(); a new action there needs its branch
    // here, or pressing it does nothing.
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& planTemplate, const QString& key) {
        if (key == u"duplicate")
            duplicate(planTemplate);
        else if (key == u"delete")
            remove(planTemplate);
    });
    column->addWidget(m_cards, 1);
    // Under the search bar, so what was typed stays in sight and can be cleared.
    m_noMatch = new EmptyState(QStringLiteral("Nenhum modelo encontrado"), QStringLiteral("Ajuste a busca aplicada."));
    m_noMatch->setObjectName(QStringLiteral("planTemplatesNoMatch"));
    m_noMatch->setIconName(QStringLiteral("content_copy"));
    m_noMatch->setAction(createButton());
    // Has the same stretch as the cards. redraw shows only one of the two, and that one gets the
    // whole space.
    column->addWidget(m_noMatch, 1);
    m_scaffold->setContent(body);
    // Ends as soon as the load has started, not when the answer arrives; the progress shows
    // through m_state.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &PlanTemplatesTab::load);
    // Comes last, because load redraws at once and redraw uses the header, filters, cards and
    // no-match state made above.
    load();
}

RecordCardContent PlanTemplatesTab::tiles(bool compact)
{
    // The conditions read the two sets at the moment they are called, so this content need not be
    // built again when a write starts or ends.
    RecordCardContent content = planTemplateCardContent(
        { RecordAction { QStringLiteral("duplicate"), QStringLiteral("content_copy"), QStringLiteral("Duplicar"), false,
              {},
              [this](const QJsonObject& planTemplate) { return !m_duplicating.contains(templateId(planTemplate)); } },
            RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir modelo"), true,
                {},
                [this](const QJsonObject& planTemplate) { return !m_deleting.contains(templateId(planTemplate)); } } });
    // A template opens in the editor: the chevron says so, and the tiles read as one list.
    content.trailingIcon
        = [compact](const QJsonObject&) { return compact ? QString() : QStringLiteral("chevron_right"); };
    content.joinedRows = true;
    content.circle = !compact;
    return content;
}

void PlanTemplatesTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = AppBreakpoints::isCompact(this);
    // Resizing sends many events, and the tiles are rebuilt only when the breakpoint is crossed.
    if (m_compactTiles == compact)
        return;
    m_compactTiles = compact;
    m_cards->setContent(tiles(compact));
}

JsonList PlanTemplatesTab::shownTemplates() const
{
    // Asks whether there is a value, not whether the last load succeeded, so a list kept through a
    // reload can still be searched.
    return m_state.hasValue() ? shownPlanTemplates(*m_state.value(), m_filters->searchField()->text()) : JsonList();
}

void PlanTemplatesTab::load()
{
    // Named so that it lasts to the end of the function; a temporary would be gone before the
    // request on the next line is made.
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(treatmentPlanApiProvider).getTreatmentPlans({ .templatesOnly = true }),
        [this](std::exception_ptr) { redraw(); });
    // Shows the loading state right away. The callback above draws the result, and can ignore its
    // error because redraw reads the failure from m_state.
    redraw();
}

// Makes a new button on each call, because it stands in several places and a widget can have only
// one parent.
QPushButton* PlanTemplatesTab::createButton()
{
    QPushButton* create = makeFilledButton(QStringLiteral("Novo plano"));
    create->setObjectName(QStringLiteral("planTemplatesCreate"));
    create->setIcon(appIcon(AppIconKind::add, appColors().surface, 18));
    connect(create, &QPushButton::clicked, this, [] {
        readProvider(openDialogsObserverProvider).goClosingModals(QStringLiteral("/planos/novo?template=true"));
    });
    return create;
}

void PlanTemplatesTab::redraw()
{
    // The header's actions and the empty state are built anew each time, so pointers to them must
    // not be kept between redraws.
    const JsonList shown = shownTemplates();
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("planTemplatesRefresh"));
    // Keeps the button from starting a second load while one runs; the reloads after a write do
    // not pass through it.
    refresh->setEnabled(m_state.status() != LoadStatus::loading);
    connect(refresh, &AppIconButton::clicked, this, &PlanTemplatesTab::load);
    QList<QWidget*> actions { createButton(), refresh };
    // Counts what the search leaves: with seven templates and two matches it reads two, and with
    // none there is no badge.
    if (!shown.isEmpty())
        actions.append(
            new CountBadge(int(shown.size()), QStringLiteral("modelo"), QStringLiteral("modelos"), BadgeTone::sage));
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
    // A search of spaces alone does not count as one, so it neither marks the filter active nor
    // brings up the no-match state.
    const bool searching = !m_filters->searchField()->text().trimmed().isEmpty();
    m_filters->setHasActiveFilters(searching);
    auto* empty = new EmptyState(QStringLiteral("Nenhum modelo ainda"),
        QStringLiteral("Crie um modelo para agilizar a criação de planos na aba Planos do paciente."));
    empty->setIconName(QStringLiteral("content_copy"));
    empty->setAction(createButton());
    m_scaffold->setEmptyState(empty);
    // The service's reason stays out of the page: the message is always the same.
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar os modelos."));
    // A failed reload says so in place of the list it could not refresh, with its retry.
    m_scaffold->setStatus(m_state.status() == LoadStatus::failed
            ? PageStatus::error
            : pageStatusOf(m_state, !m_state.hasValue() || m_state.value()->isEmpty()));
    // The page status above is judged by the whole list, not the filtered one. With seven
    // templates and no match, the page still counts as filled and the no-match state takes the
    // cards' place under the search bar.
    m_cards->setRecords(shown);
    const bool noMatch = searching && shown.isEmpty() && m_state.hasValue();
    m_cards->setVisible(!noMatch);
    m_noMatch->setVisible(noMatch);
}

void PlanTemplatesTab::duplicate(const QJsonObject& planTemplate)
{
    // A second press while the copy is made would make a second copy.
    const QString id = templateId(planTemplate);
    if (m_duplicating.contains(id))
        return;
    // Marked before the redraw, so the card's button is already off when the request leaves.
    m_duplicating.insert(id);
    redraw();
    // Declared outside the block because the task must be created while the key guard stands but
    // is awaited after it. The guard covers this one request, and later writes do not pick up its
    // key.
    std::optional<QCoro::Task<QJsonObject>> copying;
    {
        const WriteActionGuard keys(m_duplicates.begin(id));
        copying.emplace(readProvider(treatmentPlanApiProvider).duplicateTreatmentPlan(id));
    }
    // The callbacks use the tab without a check of their own, so they must go through whileAlive.
    whileAlive(
        this, std::move(*copying),
        [this, id](const QJsonObject&) {
            m_duplicating.remove(id);
            redraw();
            load();
            AppNotice::show(this, QStringLiteral("Modelo duplicado"));
        },
        [this, id](std::exception_ptr error) {
            m_duplicating.remove(id);
            redraw();
            // The copy may exist though its answer was lost: the list shows it, and duplicating the same
            // template again sends the first key.
            m_duplicates.failed(id, error);
            AppNotice::show(this, requestFailureNotice(QStringLiteral("Erro ao duplicar"), error));
            if (isOutcomeUnknown(error))
                load();
        });
}

// The id is not marked as deleting here but in sendDeletion, once the user confirms; giving up in
// the dialog leaves nothing to undo.
void PlanTemplatesTab::remove(const QJsonObject& planTemplate)
{
    const QString id = templateId(planTemplate);
    // A second press while its deletion travels would only be refused as already gone.
    if (m_deleting.contains(id))
        return;
    // The dialog sends the deletion itself: a refusal keeps it open with the reason typed.
    const auto send = [this, id](QString reason) { return sendDeletion(id, std::move(reason)); };
    whileAlive(
        this, askTemplateDeletion(this, planTemplate.value(u"title").toString(), send),
        [this](const PlanReasonSent& sent) {
            // A reason means the deletion went through. With neither a reason nor the unconfirmed
            // mark the user gave up, and the list stays as it is.
            if (sent.reason) {
                load();
                AppNotice::show(this, QStringLiteral("Modelo excluído"));
            } else if (sent.unconfirmed) {
                // Left after a lost answer: the template may be gone, the list shows what is stored.
                load();
            }
        },
        [this](std::exception_ptr error) {
            // Reached when the failure is thrown instead of shown in the dialog, as with an answer
            // given in advance.
            AppNotice::show(this, requestFailureNotice(QStringLiteral("Erro ao excluir"), error));
            if (isOutcomeUnknown(error))
                load();
        });
}

// Id and reason are taken by value, since they must outlast the wait for the service.
QCoro::Task<> PlanTemplatesTab::sendDeletion(QString id, QString reason)
{
    // The tab can be destroyed during the wait, for example with the dialog it sits in; past that
    // point its members are touched only while this pointer still holds.
    const QPointer<PlanTemplatesTab> self(this);
    m_deleting.insert(id);
    redraw();
    try {
        auto deleting = readProvider(treatmentPlanApiProvider).deleteTreatmentPlan(id, reason);
        co_await std::move(deleting);
    } catch (...) {
        if (self) {
            // Frees the button on failure, so the deletion can be tried again.
            m_deleting.remove(id);
            redraw();
        }
        // Passed on so the sender learns of the failure; swallowed here, it would count as a
        // deletion that succeeded.
        throw;
    }
    // No redraw is needed here: remove() loads the list after a success, and load redraws.
    if (self)
        m_deleting.remove(id);
}

} // namespace oravela

#include "moc_plan_templates_tab.cpp"
