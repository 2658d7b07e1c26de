/*
 * Shows one custom funnel as a board of stages and cards and carries out what the user does on it.
 * load() reads the stages into m_stages, and redraw() derives the header, page status, painter and
 * columns from them and from m_funnel. User actions become coroutines started through run() or
 * runOnceFor(). Stage and card changes end in a fresh load when they went through or their answer
 * was lost, while funnel changes emit funnelChanged() instead. A moved card is the exception: it
 * is shown in its new stage before the service answers, and m_gate weighs loads against such
 * moves.
 */
#include "features/crm/screens/crm_custom_funnel_board.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/board_order.h"
#include "core/utils/color_text.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_column_header.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/crm/crm_conversation_signal.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"
#include "features/crm/models/crm_custom_funnel_rules.h"
#include "features/crm/screens/crm_lead_flows.h"
#include "features/crm/screens/crm_prompt_failure.h"
#include "features/crm/widgets/crm_funnel_card_edit_dialog.h"
#include "features/crm/widgets/crm_funnel_card_painter.h"
#include "features/crm/widgets/crm_funnel_subject_picker.h"
#include "features/document_folders/name_prompt.h"

#include <QJsonArray>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// The field names under which the shared board helpers find a stage's cards, a card's stage and
// its position; moveCard and redraw use the same set.
const BoardKeys customFunnelKeys { QStringLiteral("cards"), QStringLiteral("stage_id"), QStringLiteral("position") };

// Gives "" for a value that yields no id, so callers test for an empty text instead of handling an
// optional.
QString idText(const QJsonValue& value) { return jsonIdAsString(value).value_or(QString()); }

// The writes the board's prompts and editor send from inside their dialogs.
QCoro::Task<> sendStageName(QString stageId, QString name)
{
    // The id and name are taken by value, so they live in the coroutine while the request runs.
    // The response is dropped: the prompt only needs to know whether this finished or threw.
    const QJsonObject body { { "name", name } };
    QCoro::Task<ApiResponse> saving = readProvider(crmFunnelApiProvider).updateCrmFunnelStage(stageId, body);
    co_await std::move(saving);
}

QCoro::Task<> sendNewStage(QString funnelId, QString name)
{
    QCoro::Task<ApiResponse> saving = readProvider(crmFunnelApiProvider).createCrmFunnelStage(funnelId, name);
    co_await std::move(saving);
}

QCoro::Task<> sendFunnelName(QString funnelId, QString name)
{
    const QJsonObject body { { "name", name } };
    QCoro::Task<ApiResponse> saving = readProvider(crmFunnelApiProvider).updateCrmFunnel(funnelId, body);
    co_await std::move(saving);
}

QCoro::Task<> sendCardEdit(QString cardId, QJsonObject body)
{
    // An exception from the request passes through to the edit dialog that awaits this as its save
    // step.
    QCoro::Task<ApiResponse> saving = readProvider(crmFunnelApiProvider).updateCrmFunnelCard(cardId, body);
    co_await std::move(saving);
}

} // namespace

CrmCustomFunnelBoard::CrmCustomFunnelBoard(const QJsonObject& funnel, QWidget* parent)
    : QWidget(parent)
    , m_funnel(funnel)
    , m_painter(std::make_shared<CrmFunnelCardPainter>())
{
    setObjectName(QStringLiteral("crmCustomFunnelBoard"));
    // The widgets have to exist before load(), because load() ends in a redraw that writes to the
    // header, scaffold and board.
    build();
    load();
}

CrmCustomFunnelBoard::~CrmCustomFunnelBoard() = default;

QString CrmCustomFunnelBoard::funnelId() const { return idText(m_funnel.value(u"id")); }

bool CrmCustomFunnelBoard::isLeadFunnel() const { return readText(m_funnel, u"kind") == u"lead"; }

void CrmCustomFunnelBoard::setFunnel(const QJsonObject& funnel)
{
    // Swaps the funnel record and redraws with the stages already held. Nothing is read again, so
    // a new name shows at once but the columns stay those of the last load.
    m_funnel = funnel;
    redraw();
}

void CrmCustomFunnelBoard::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(buildHeader());
    m_scaffold->setScrollable(false);
    m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar o funil."));
    connect(m_scaffold, &PageScaffold::retryRequested, this, &CrmCustomFunnelBoard::load);
    // The board view and this class share one painter: redraw() gives it the stages and the date,
    // and activate() asks it for the next stage.
    m_board = new BoardView(m_painter);
    m_board->setObjectName(QStringLiteral("crmCustomFunnelBoardView"));
    m_board->setEmptyColumnText(QStringLiteral("Arraste um card para cá"));
    m_board->setHoverTint(true);
    m_board->setHeaderFactory([this](const BoardColumnData& column, int index) { return columnHeader(column, index); });
    connect(m_board, &BoardView::cardActivated, this, &CrmCustomFunnelBoard::activate);
    // The drop position inside the column is ignored: a move only names the target stage, and the
    // reload afterwards shows where the service placed the card.
    connect(m_board, &BoardView::cardDropped, this,
        [this](const QJsonObject& card, const QString& to, int) { run(moveCard(card, to)); });
    m_scaffold->setContent(m_board);
}

QWidget* CrmCustomFunnelBoard::buildHeader()
{
    const QString noun = crmFunnelNoun(readText(m_funnel, u"kind"));
    m_header = new PageHeader(QString());
    m_header->setSubtitle(QStringLiteral("Avance clicando na seta do card ou arrastando para outra coluna"));
    // The plural is the noun with an "s" added, here and in redraw(), so a noun from crmFunnelNoun
    // has to form its plural that way.
    m_count = new CountBadge(0, noun, noun + u's', BadgeTone::sage);
    m_count->setObjectName(QStringLiteral("crmCustomFunnelCount"));
    auto* add
        = new AppCreateButton(isLeadFunnel() ? QStringLiteral("Adicionar lead") : QStringLiteral("Adicionar paciente"),
            AppIconKind::add, AppCreateButtonStyle::primary, true);
    add->setObjectName(QStringLiteral("crmCustomFunnelAdd"));
    connect(add, &AppCreateButton::clicked, this, [this] { run(addCard()); });
    auto* column = new AppIconButton(AppIconKind::viewColumn, QStringLiteral("Nova coluna"));
    column->setIconName(QStringLiteral("view_week"));
    column->setObjectName(QStringLiteral("crmCustomFunnelNewColumn"));
    connect(column, &AppIconButton::clicked, this, [this] { run(newStage()); });
    auto* menu = new AppIconButton(AppIconKind::settings, QStringLiteral("Funil"));
    menu->setIconName(QStringLiteral("more_vert"));
    menu->setObjectName(QStringLiteral("crmCustomFunnelMenu"));
    connect(menu, &AppIconButton::clicked, this, [this, menu] { openFunnelMenu(menu); });
    // Adding a card or a column is locked while stages load. The funnel menu is left out of the
    // list, so renaming and deleting the funnel stay reachable even when the board cannot be read.
    m_loadingLocked = { add, column };
    m_header->setActions({ m_count, add, column, menu });
    return m_header;
}

void CrmCustomFunnelBoard::load()
{
    // Two tickets are taken before the request starts: one tells whether this is still the newest
    // load, the other lets the gate judge it against card moves made meanwhile.
    const LoadState<JsonList>::Ticket ticket = m_stages.begin();
    const BoardMoveGate::Ticket gate = m_gate.loadStarted();
    std::optional<QCoro::Task<JsonList>> reading;
    {
        // The guard is held just while the task starts and is gone before anything is awaited. The
        // optional lets the task outlive this block; the later requests follow the same pattern.
        const RequestOwnerGuard owner(this);
        reading.emplace(readProvider(crmFunnelApiProvider).getCrmFunnelBoard(funnelId()));
    }
    whileAlive(
        this, std::move(*reading), [this, ticket, gate](JsonList stages) { answered(ticket, gate, std::move(stages)); },
        [this, ticket](std::exception_ptr) {
            // The ticket keeps a superseded load from replacing the state of a newer one with its
            // error, and the redraw follows only when the failure was taken.
            if (m_stages.fail(ticket, QStringLiteral("Erro ao carregar o funil.")))
                redraw();
        });
    // Redrawn at once, so the loading state and the locked buttons show while the request runs.
    redraw();
}

void CrmCustomFunnelBoard::answered(LoadState<JsonList>::Ticket ticket, BoardMoveGate::Ticket gate, JsonList stages)
{
    // The order matters: an answer from a superseded load is dropped before the gate is asked, so
    // it cannot cause another load.
    if (!m_stages.isCurrent(ticket))
        return;
    // An answer the gate refuses is not stored, since it could put a card that is being moved back
    // in its old column. The gate receives load() so that the board can be read again.
    if (!m_gate.admits(gate, [this] { load(); }))
        return;
    m_stages.succeed(ticket, std::move(stages));
    redraw();
}

void CrmCustomFunnelBoard::redraw()
{
    const QString name = readText(m_funnel, u"name");
    m_header->setTitle(name.isEmpty() ? QStringLiteral("Funil") : name);
    const JsonList stages = m_stages.value().value_or(JsonList());
    // The page shows loading only when there is nothing to show. A reload over three stages keeps
    // them on screen, while one over an empty list shows loading again. A failed load shows the
    // error page with its retry.
    if (m_stages.status() == LoadStatus::failed)
        m_scaffold->setStatus(PageStatus::error);
    else if (!m_stages.hasValue() || (m_stages.isLoading() && stages.isEmpty()))
        m_scaffold->setStatus(PageStatus::loading);
    else
        m_scaffold->setStatus(PageStatus::data);
    const QString noun = crmFunnelNoun(readText(m_funnel, u"kind"));
    m_count->setLabel(CountBadge::countLabel(crmFunnelCardTotal(stages), noun, noun + u's'));
    // Set on each redraw, so the buttons are released by the same call that shows the loaded
    // stages or the error.
    for (QWidget* locked : std::as_const(m_loadingLocked))
        locked->setEnabled(!m_stages.isLoading());
    // The painter gets the stages and the date before the columns are set, so the cards are drawn
    // with current data. Today is read on each redraw, which lets a board left open overnight
    // catch up.
    m_painter->setStages(stages);
    m_painter->setToday(readProvider(clinicClockProvider).today());
    QList<BoardColumnData> columns;
    for (const QJsonObject& stage : stages)
        columns.append(boardStoredColumn(stage, customFunnelKeys));
    m_board->setColumns(columns);
}

QWidget* CrmCustomFunnelBoard::columnHeader(const BoardColumnData& column, int index)
{
    const QJsonObject& stage = column.column;
    // A missing or unreadable color falls back to the theme's gold, so a stage still gets a
    // colored header.
    const QColor color = tryParseHexColor(readOptionalText(stage, u"color")).value_or(appColors().gold600);
    auto* header = new BoardColumnHeader(readText(stage, u"name"), color, int(column.storedCardIds.size()),
        BoardColumnHeaderLook { .fillOpacity = 0.12, .topBand = 3, .nameWeight = QFont::Bold });
    auto* menu = new AppIconButton(AppIconKind::settings, QStringLiteral("Coluna"), nullptr, 18, 28);
    menu->setIconName(QStringLiteral("more_vert"));
    menu->setObjectName(QStringLiteral("crmCustomFunnelColumnMenu"));
    // The stage and its index are copied into the handler, so they describe the column as it was
    // when this header was built.
    connect(menu, &AppIconButton::clicked, this, [this, menu, stage, index] { openColumnMenu(menu, stage, index); });
    header->setTrailing({ menu });
    return header;
}

void CrmCustomFunnelBoard::openColumnMenu(QWidget* anchor, const QJsonObject& stage, int index)
{
    const int count = int(m_stages.value().value_or(JsonList()).size());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmCustomFunnelColumnActions"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Renomear coluna"), this, [this, stage] { run(renameStage(stage)); });
    // The first column gets no move to the left and the last none to the right: of three columns,
    // index 0 offers right, 1 both and 2 left. A single column offers neither.
    if (index > 0)
        menu->addAction(
            QStringLiteral("Mover para a esquerda"), this, [this, index] { run(swapStage(index, index - 1)); });
    if (index + 1 < count)
        menu->addAction(
            QStringLiteral("Mover para a direita"), this, [this, index] { run(swapStage(index, index + 1)); });
    menu->addAction(QStringLiteral("Excluir coluna"), this, [this, stage] {
        // The key names what is being deleted. Stages, cards and the funnel share m_deleting, and
        // the prefix keeps them apart: a stage and a card with id 7 are "stage:7" and "card:7".
        runOnceFor(
            this, m_deleting, u"stage:" + idText(stage.value(u"id")), [this, stage] { return deleteStage(stage); });
    });
    // popup() returns at once and does not wait for a choice; the menu deletes itself when it
    // closes.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void CrmCustomFunnelBoard::openFunnelMenu(QWidget* anchor)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmCustomFunnelActions"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Renomear funil"), this, [this] { run(renameFunnel()); });
    menu->addAction(QStringLiteral("Excluir funil"), this,
        [this] { runOnceFor(this, m_deleting, QStringLiteral("funnel"), [this] { return deleteFunnel(); }); });
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void CrmCustomFunnelBoard::activate(const QJsonObject& card, const QString& columnId, const QString& part)
{
    namespace p = crmFunnelCardPart;
    // Dispatches a click on a card by the part that was hit. An empty part is the card itself and
    // opens the editor, like the edit part. Parts that need a lead or a patient do nothing when
    // the card has none.
    const std::optional<QJsonObject> lead = crmFunnelCardLead(card);
    const QString patientId = idText(card.value(u"patient_id"));
    if (part == p::more) {
        openCardMenu(card, columnId);
    } else if (part == p::edit || part.isEmpty()) {
        run(editCard(card));
    } else if (part == p::remove) {
        const QString cardId = idText(card.value(u"id"));
        // This only describes the request; it is sent when change() calls it. The id is captured
        // by value because the card is not kept until then.
        const Change removing = [cardId] { return readProvider(crmFunnelApiProvider).deleteCrmFunnelCard(cardId); };
        runOnceFor(this, m_deleting, u"card:" + cardId,
            [this, removing] { return change(removing, QStringLiteral("Não foi possível tirar do funil.")); });
    } else if (part == p::advance) {
        // No next stage means no move, so advancing a card that has nowhere to go does nothing.
        if (const std::optional<QString> next = m_painter->nextStageId(card))
            run(moveCard(card, *next));
    } else if (part == p::call && lead) {
        // The lead is tried first, so a card with both a lead and a patient calls the lead.
        // Without one, a small subject is built from the patient's id and the card's name.
        whileAlive(this, showCrmCallDialog(this, *lead), [](bool) {});
    } else if (part == p::call && !patientId.isEmpty()) {
        const QJsonObject subject { { "id", patientId }, { "name", readText(card, u"name") } };
        whileAlive(this, showCrmCallDialog(this, subject, true), [](bool) {});
    } else if ((part == p::suggest || part == p::interactions) && lead) {
        // Both parts open the same dialog; the last argument tells it whether the suggestion was
        // asked for.
        run(showCrmLeadInteractionsDialog(this, *lead, part == p::suggest));
    } else if (part == p::conversation && lead) {
        CrmConversationSignal::open(this, *lead);
    } else if (part == p::patient && !patientId.isEmpty()) {
        emit navigationRequested(patientRecordPath(patientId));
    }
}

void CrmCustomFunnelBoard::openCardMenu(const QJsonObject& card, const QString& columnId)
{
    BoardCardList* list = m_board->cardList(columnId);
    if (!list)
        return;
    // The card's rectangle is in viewport coordinates and the part's is relative to the card, so
    // the two are added below: a card at (8, 100) with a part whose bottom left is (200, 30) opens
    // the menu at (208, 130) of the viewport.
    const QRect cardRect = list->cardRectAt(list->cardModel()->rowOf(idText(card.value(u"id"))));
    const QRect part = m_painter->partRect(card, cardRect.size(), crmFunnelCardPart::more, list->font());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmFunnelCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<BoardCardMenuEntry> entries = m_painter->menuEntries(card);
    // Menu entries go back through activate() with their own part, so an entry and the matching
    // button on the card take the same path.
    for (const BoardCardMenuEntry& entry : entries)
        menu->addAction(entry.icon, plainButtonText(entry.label), this,
            [this, card, columnId, part = entry.part] { activate(card, columnId, part); });
    menu->popup(list->viewport()->mapToGlobal(cardRect.topLeft() + part.bottomLeft()));
}

void CrmCustomFunnelBoard::run(QCoro::Task<> flow)
{
    // Nothing is done on completion here: the flows report their own failures and start their own
    // reloads.
    whileAlive(this, std::move(flow), [] {});
}

// A change whose answer was lost may be stored: said so, not as the change's failure.
void CrmCustomFunnelBoard::tell(std::exception_ptr error, const QString& fallback)
{
    AppNotice::show(this, writeFailureText(error, fallback));
}

// Sends one change; the board reloads after it went through and says why when it did not.
QCoro::Task<> CrmCustomFunnelBoard::change(Change action, QString fallback)
{
    // The board can be destroyed while the request is awaited. The coroutine goes on in its own
    // frame, so members may be touched after an await only once this pointer has been checked.
    QPointer<CrmCustomFunnelBoard> self(this);
    std::optional<QCoro::Task<ApiResponse>> sending;
    {
        const RequestOwnerGuard owner(this);
        // The action is called inside the guard, which is why callers pass a function and not a
        // task that has already started.
        sending.emplace(action());
    }
    try {
        co_await std::move(*sending);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // With the board gone there is no widget left to show the notice on, so the flow ends
        // quietly.
        if (!self)
            co_return;
        tell(error, fallback);
        // The change may be stored though its answer was lost: the board shows what the service keeps.
        if (isOutcomeUnknown(error))
            load();
        co_return;
    }
    if (self)
        load();
}

QCoro::Task<> CrmCustomFunnelBoard::moveCard(QJsonObject card, QString stageId)
{
    const QString cardId = idText(card.value(u"id"));
    // Gives the stored stages for changing in place, or null when there are none yet. A drop on
    // the card's own column also ends here: a card in stage 5 dropped on stage 5 sends nothing.
    JsonList* stages = m_stages.edit();
    if (!stages || cardId.isEmpty() || idText(card.value(u"stage_id")) == stageId)
        co_return;
    QPointer<CrmCustomFunnelBoard> self(this);
    *stages = moveItemToStage(*stages, cardId, customFunnelKeys.cards, stageId);
    // The gate learns of the move before the request is sent, so a load that was already running
    // can be held back when it answers. The redraw then shows the card in its new column without
    // waiting.
    m_gate.moveStarted();
    redraw();
    std::optional<QCoro::Task<ApiResponse>> moving;
    {
        const RequestOwnerGuard owner(this);
        moving.emplace(readProvider(crmFunnelApiProvider).moveCrmFunnelCard(cardId, stageId));
    }
    // The error is kept instead of handled in the catch, so that success and failure both reach
    // moveFinished() and the reload.
    std::exception_ptr failure;
    try {
        co_await std::move(*moving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Pairs with moveStarted() and has to come before load(), whose new gate ticket should not be
    // measured against a move that is already over.
    m_gate.moveFinished();
    if (failure)
        tell(failure, QStringLiteral("Não foi possível mover."));
    // A refused move goes back to where the service keeps the card; an accepted one takes its stored place.
    load();
}

QCoro::Task<> CrmCustomFunnelBoard::renameStage(QJsonObject stage)
{
    QPointer<CrmCustomFunnelBoard> self(this);
    const QString stageId = idText(stage.value(u"id"));
    NamePrompt prompt;
    prompt.title = QStringLiteral("Renomear coluna");
    prompt.initial = readText(stage, u"name");
    prompt.failureContext = QStringLiteral("Não foi possível renomear");
    prompt.failureWording = crmPromptFailure(QStringLiteral("Não foi possível renomear."));
    prompt.blankError = QStringLiteral("Informe o nome da coluna.");
    // A name whose answer was lost may be stored: the board is read again even when the prompt is left.
    const auto lost = std::make_shared<bool>(false);
    // The save runs inside the prompt and may be tried more than once. The flag is shared between
    // those tries and this coroutine, which reads it after the prompt closes.
    prompt.save = [stageId, lost](QString name) { return notingLostAnswer(sendStageName(stageId, name), lost); };
    QCoro::Task<std::optional<QString>> asking = promptName(this, prompt);
    const std::optional<QString> renamed = co_await std::move(asking);
    // No name comes back when the prompt is left; the board is then read again only if an answer
    // was lost on the way.
    if (self && (renamed || *lost))
        load();
}

QCoro::Task<> CrmCustomFunnelBoard::swapStage(int index, int neighbour)
{
    // Works on a copy, so a load that finishes during the awaits cannot shift the indexes or ids
    // used here.
    const JsonList stages = m_stages.value().value_or(JsonList());
    // The indexes come from a menu that may have been opened before the stages changed, so they
    // are checked against the current list.
    if (index < 0 || neighbour < 0 || index >= stages.size() || neighbour >= stages.size() || index == neighbour)
        co_return;
    QPointer<CrmCustomFunnelBoard> self(this);
    const QString movingId = idText(stages.at(index).value(u"id"));
    const QString otherId = idText(stages.at(neighbour).value(u"id"));
    // The first position goes to the moving stage and the second to its neighbour. Both are worked
    // out before anything is sent.
    const std::pair<QJsonValue, QJsonValue> positions = crmFunnelStageSwapPositions(stages, index, neighbour);
    const QJsonObject movingBody { { "position", positions.first } };
    const QJsonObject otherBody { { "position", positions.second } };
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<ApiResponse>> first;
        {
            const RequestOwnerGuard owner(this);
            first.emplace(readProvider(crmFunnelApiProvider).updateCrmFunnelStage(movingId, movingBody));
        }
        // The requests run one after the other: if the first is refused, the exception skips the
        // second and the neighbour keeps its position.
        co_await std::move(*first);
        if (!self)
            co_return;
        std::optional<QCoro::Task<ApiResponse>> second;
        {
            const RequestOwnerGuard owner(this);
            second.emplace(readProvider(crmFunnelApiProvider).updateCrmFunnelStage(otherId, otherBody));
        }
        co_await std::move(*second);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // One notice covers both requests, whichever of them failed.
    if (failure)
        tell(failure, QStringLiteral("Não foi possível mudar a ordem."));
    // Half a swap may be stored: the board shows the service's order either way.
    load();
}

QCoro::Task<> CrmCustomFunnelBoard::deleteStage(QJsonObject stage)
{
    QPointer<CrmCustomFunnelBoard> self(this);
    const QString stageId = idText(stage.value(u"id"));
    // The count comes from the stage record given to the column menu. A column without cards is
    // deleted without a question; with cards, the question names how many there are.
    const int cards = int(stage.value(u"cards").toArray().size());
    if (cards > 0) {
        const ConfirmOptions question { QStringLiteral("Excluir coluna"),
            QStringLiteral("A coluna \"") + readText(stage, u"name") + QStringLiteral("\" tem ")
                + crmFunnelCountText(cards, QStringLiteral("card")) + QStringLiteral(". Excluir mesmo assim?"),
            QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
        QCoro::Task<bool> asking = confirmAction(this, question);
        const bool confirmed = co_await std::move(asking);
        // Checked before change() is called, since that is a member call and the board may have
        // been closed together with the question.
        if (!self || !confirmed)
            co_return;
    }
    const Change deleting = [stageId] { return readProvider(crmFunnelApiProvider).deleteCrmFunnelStage(stageId); };
    QCoro::Task<> sending = change(deleting, QStringLiteral("Não foi possível excluir a coluna."));
    co_await std::move(sending);
}

QCoro::Task<> CrmCustomFunnelBoard::newStage()
{
    QPointer<CrmCustomFunnelBoard> self(this);
    // The id is read before the prompt opens, so the new column goes to the funnel that was shown
    // at that moment even if setFunnel() runs meanwhile.
    const QString id = funnelId();
    NamePrompt prompt;
    prompt.title = QStringLiteral("Nova coluna");
    prompt.failureContext = QStringLiteral("Não foi possível criar a coluna");
    prompt.failureWording = crmPromptFailure(QStringLiteral("Não foi possível criar a coluna."));
    prompt.blankError = QStringLiteral("Informe o nome da coluna.");
    // A column whose answer was lost may be stored: the board is read again even when the prompt is left.
    const auto lost = std::make_shared<bool>(false);
    prompt.save = [id, lost](QString name) { return notingLostAnswer(sendNewStage(id, name), lost); };
    QCoro::Task<std::optional<QString>> asking = promptName(this, prompt);
    // A created column is not added to the stages by hand; the reload brings it with the id and
    // position the service gave it.
    const std::optional<QString> created = co_await std::move(asking);
    if (self && (created || *lost))
        load();
}

QCoro::Task<> CrmCustomFunnelBoard::renameFunnel()
{
    QPointer<CrmCustomFunnelBoard> self(this);
    const QString id = funnelId();
    NamePrompt prompt;
    prompt.title = QStringLiteral("Renomear funil");
    prompt.initial = readText(m_funnel, u"name");
    prompt.failureContext = QStringLiteral("Não foi possível renomear");
    prompt.failureWording = crmPromptFailure(QStringLiteral("Não foi possível renomear."));
    prompt.blankError = QStringLiteral("Informe o nome do funil.");
    // No flag for a lost answer is needed here, because funnelChanged() is emitted after the
    // prompt closes in any case, even when it was cancelled.
    prompt.save = [id](QString name) { return sendFunnelName(id, name); };
    QCoro::Task<std::optional<QString>> asking = promptName(this, prompt);
    co_await std::move(asking);
    // The hub reads the funnels again, so the title follows whatever the service holds.
    if (self)
        emit funnelChanged();
}

QCoro::Task<> CrmCustomFunnelBoard::deleteFunnel()
{
    QPointer<CrmCustomFunnelBoard> self(this);
    const ConfirmOptions question { QStringLiteral("Excluir funil"),
        crmFunnelDeleteText(readText(m_funnel, u"name"), crmFunnelNoun(readText(m_funnel, u"kind"))),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    // Deleting a funnel asks every time, unlike deleting a column, which asks only when it holds
    // cards.
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    std::optional<QCoro::Task<ApiResponse>> deleting;
    {
        const RequestOwnerGuard owner(this);
        deleting.emplace(readProvider(crmFunnelApiProvider).deleteCrmFunnel(funnelId()));
    }
    // This does not go through change(), because a successful delete must not reload the board of
    // a funnel that no longer exists; the outcome is announced with funnelChanged() instead.
    try {
        co_await std::move(*deleting);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        tell(error, QStringLiteral("Não foi possível excluir o funil."));
        // The funnel may be gone though the answer was lost: the hub reads its funnels again.
        if (isOutcomeUnknown(error))
            emit funnelChanged();
        // After a clear refusal the notice is all that happens: the funnel still exists and the
        // board stays as it is.
        co_return;
    }
    if (self)
        emit funnelChanged();
}

QCoro::Task<> CrmCustomFunnelBoard::editCard(QJsonObject card)
{
    QPointer<CrmCustomFunnelBoard> self(this);
    const QString cardId = idText(card.value(u"id"));
    // The dialog awaits this itself, so a failed save is met while the dialog is still in charge
    // of the typed values. The card's id is captured by value and outlasts the card shown on the
    // board.
    const CrmFunnelCardEditDialog::Save save = [cardId](QJsonObject body) { return sendCardEdit(cardId, body); };
    QCoro::Task<bool> editing = showCrmFunnelCardEditDialog(this, card, save);
    const bool saved = co_await std::move(editing);
    // Closing the dialog without saving leaves the board as it is, with no new request.
    if (self && saved)
        load();
}

QCoro::Task<> CrmCustomFunnelBoard::addCard()
{
    QPointer<CrmCustomFunnelBoard> self(this);
    // Read once before the picker opens: the same value decides which list is offered and which
    // field takes the picked id, so a patient's id cannot end up as a lead's if the funnel record
    // changes meanwhile.
    const bool leads = isLeadFunnel();
    QCoro::Task<std::optional<QJsonObject>> picking = pickCrmFunnelSubject(this, leads);
    const std::optional<QJsonObject> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    // One of the two ids is set and the other keeps its default, so the target names a lead or a
    // patient but not both.
    CrmFunnelCardTarget target;
    const QString id = idText(picked->value(u"id"));
    if (leads)
        target.leadId = id;
    else
        target.patientId = id;
    const QString funnel = funnelId();
    // The funnel id and the target are captured by value, because change() calls this later from
    // its own coroutine. Its reload then brings the new card onto the board.
    const Change adding
        = [funnel, target] { return readProvider(crmFunnelApiProvider).addCrmFunnelCard(funnel, target); };
    QCoro::Task<> sending = change(adding, QStringLiteral("Não foi possível adicionar ao funil."));
    co_await std::move(sending);
}

} // namespace oravela

#include "moc_crm_custom_funnel_board.cpp"
