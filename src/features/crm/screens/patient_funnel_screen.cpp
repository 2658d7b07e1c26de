/*
 * Shows the patient funnel and sends the user's changes to it. load() fills m_stages, and redraw()
 * derives the page status, the count, the painter's stages and the board columns from that one
 * state, so no other method edits them. A press on a card arrives in activate() as a part name,
 * choose() turns it into a stage id, and change() sends it and calls load() again. The dialogs for
 * columns and patients end in load() too. These flows are coroutines that may finish after the
 * screen is gone, so they check a QPointer before touching members.
 */
#include "features/crm/screens/patient_funnel_screen.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/request_owner.h"
#include "core/api/write_action.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/utils/board_order.h"
#include "core/utils/color_text.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_column_header.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/app_settings_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/widgets/patient_funnel_add_dialog.h"
#include "features/crm/widgets/patient_funnel_card_painter.h"
#include "features/crm/widgets/patient_funnel_columns_dialog.h"

#include <QJsonArray>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

// Field names that boardStoredColumn() gets in redraw(). totalCards() spells "cards" out for
// itself, so a renamed field has to change in both places.
const BoardKeys patientFunnelKeys { QStringLiteral("cards"), QStringLiteral("stage_id"), QStringLiteral("position") };

// Moves the card to `stageId`, or resolves it when there is none.
QCoro::Task<> sendPatientFunnelCardChange(QString cardId, QString stageId)
{
    // choose() passes an empty stage id for the resolve part, so emptiness alone picks the call
    // here.
    if (stageId.isEmpty()) {
        QCoro::Task<void> resolving = readProvider(crmFunnelApiProvider).resolvePatientFunnelCard(cardId);
        co_await std::move(resolving);
    } else {
        QCoro::Task<QJsonObject> moving = readProvider(crmFunnelApiProvider).movePatientFunnelCard(cardId, stageId);
        co_await std::move(moving);
    }
}

} // namespace

PatientFunnelScreen::PatientFunnelScreen(QWidget* parent)
    : QWidget(parent)
    , m_painter(std::make_shared<PatientFunnelCardPainter>())
{
    // The order matters: load() ends in redraw(), which uses the scaffold, count and board that
    // build() creates. The painter is made even earlier, in the initialiser list, because build()
    // hands it to the board.
    setObjectName(QStringLiteral("patientFunnelScreen"));
    build();
    load();
}

PatientFunnelScreen::~PatientFunnelScreen() = default;

void PatientFunnelScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("CRM — Funil de Paciente"));
    header->setSubtitle(QStringLiteral("Pacientes em atendimento — ao resolver, sai do funil"));
    m_count = new CountBadge(0, QStringLiteral("paciente"), QStringLiteral("pacientes"), BadgeTone::sage);
    m_count->setObjectName(QStringLiteral("patientFunnelCount"));
    auto* add = new AppIconButton(AppIconKind::personAdd, QStringLiteral("Adicionar paciente"));
    add->setObjectName(QStringLiteral("patientFunnelAdd"));
    connect(add, &AppIconButton::clicked, this, [this] { whileAlive(this, addPatient(), [] {}); });
    auto* columns = new AppSettingsButton(QStringLiteral("Gerenciar colunas"));
    columns->setObjectName(QStringLiteral("patientFunnelColumns"));
    connect(columns, &QAbstractButton::clicked, this, [this] { whileAlive(this, manageColumns(), [] {}); });
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("patientFunnelRefresh"));
    connect(refresh, &AppIconButton::clicked, this, &PatientFunnelScreen::load);
    // The buttons that redraw() disables during a load. The count badge sits in the same header
    // but is left out, as it takes no clicks.
    m_headerActions = { add, columns, refresh };
    header->setActions({ m_count, add, columns, refresh });
    m_scaffold->setHeader(header);
    m_scaffold->setScrollable(false);
    m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar o funil."));
    auto* empty = new EmptyState(QStringLiteral("Nenhuma coluna configurada"),
        QStringLiteral("O funil padrão é criado automaticamente. Atualize a página ou crie as colunas você mesmo."));
    empty->setIconName(QStringLiteral("view_column"));
    // Without columns the header's button is the only way to make them, so the empty page offers it too.
    auto* firstColumns = new AppCreateButton(QStringLiteral("Gerenciar colunas"), AppIconKind::add);
    firstColumns->setObjectName(QStringLiteral("patientFunnelEmptyColumns"));
    connect(firstColumns, &QAbstractButton::clicked, this, [this] { whileAlive(this, manageColumns(), [] {}); });
    empty->setAction(firstColumns);
    m_scaffold->setEmptyState(empty);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &PatientFunnelScreen::load);
    m_board = new BoardView(m_painter);
    m_board->setObjectName(QStringLiteral("patientFunnelBoard"));
    m_board->setCardsDraggable(false);
    m_board->setEmptyColumnText(QStringLiteral("—"));
    m_board->setHeaderFactory([](const BoardColumnData& column, int) -> QWidget* {
        // A stage whose colour cannot be read wears the accent's.
        const QColor color
            = tryParseHexColor(readOptionalText(column.column, u"color")).value_or(currentAccent().primary);
        const BoardColumnHeaderLook look {
            .fillOpacity = 0.12, .topBand = 3, .cornerRadius = 6, .nameWeight = QFont::Bold
        };
        return new BoardColumnHeader(readText(column.column, u"name"), color, int(column.storedCardIds.size()), look);
    });
    connect(m_board, &BoardView::cardActivated, this, &PatientFunnelScreen::activate);
    m_scaffold->setContent(m_board);
    redraw();
}

void PatientFunnelScreen::load()
{
    // A QCoro task starts running as soon as it is called, so the owner guard has to be in place
    // only for that call. The optional lets the running task leave the guard's block and be handed
    // to loadInto().
    std::optional<QCoro::Task<JsonList>> reading;
    {
        const RequestOwnerGuard owner(this);
        reading.emplace(readProvider(crmFunnelApiProvider).getPatientFunnelBoard());
    }
    // The callback ignores the exception because redraw() reads a failure from m_stages.status().
    // The redraw() after it runs without waiting for the answer, so the page and buttons can
    // follow the loading state meanwhile.
    loadInto(this, m_stages, std::move(*reading), [this](std::exception_ptr) { redraw(); });
    redraw();
}

// Adds up the "cards" arrays of the stages: stages with 3, 0 and 2 cards give 5. No loaded value,
// or a stage without that array, counts as 0.
int PatientFunnelScreen::totalCards() const
{
    int total = 0;
    for (const QJsonObject& stage : m_stages.value().value_or(JsonList()))
        total += int(stage.value(u"cards").toArray().size());
    return total;
}

void PatientFunnelScreen::redraw()
{
    const JsonList stages = m_stages.value().value_or(JsonList());
    // The order of the tests decides. A failure wins even when stages from an earlier load are
    // still held. A reload with columns on hand keeps the data page up, while a reload over an
    // empty list shows loading rather than the empty page.
    if (m_stages.status() == LoadStatus::failed)
        m_scaffold->setStatus(PageStatus::error);
    else if (!m_stages.hasValue() || (m_stages.isLoading() && stages.isEmpty()))
        m_scaffold->setStatus(PageStatus::loading);
    else
        m_scaffold->setStatus(stages.isEmpty() ? PageStatus::empty : PageStatus::data);
    m_count->setLabel(CountBadge::countLabel(totalCards(), QStringLiteral("paciente"), QStringLiteral("pacientes")));
    for (QAbstractButton* action : std::as_const(m_headerActions))
        action->setEnabled(!m_stages.isLoading());
    m_painter->setStages(stages);
    QList<BoardColumnData> columns;
    for (const QJsonObject& stage : stages)
        columns.append(boardStoredColumn(stage, patientFunnelKeys));
    // An empty list leaves the board's former columns in place. They stay out of sight, since
    // without stages the status above is error, loading or empty, but not data.
    if (!stages.isEmpty())
        m_board->setColumns(columns);
}

// Sorts a press by the part of the card it hit. Only the menu needs `columnId`, to find the list
// that holds the card; a part that matches no branch does nothing.
void PatientFunnelScreen::activate(const QJsonObject& card, const QString& columnId, const QString& part)
{
    if (part == patientFunnelCardPart::call) {
        // The call is the patient's: its dialog names the patient and lists the patient's own calls.
        const QJsonObject subject { { "id", card.value(u"patient_id") }, { "name", m_painter->cardTitle(card) } };
        // The dialog's result is dropped and the board is not read again after a call.
        whileAlive(this, showCrmCallDialog(this, subject, true), [](bool) {});
    } else if (part == patientFunnelCardPart::menu) {
        openMenu(card, columnId);
    } else if (part == patientFunnelCardPart::resolve || part.startsWith(patientFunnelCardPart::movePrefix)) {
        choose(card, part);
    }
}

void PatientFunnelScreen::openMenu(const QJsonObject& card, const QString& columnId)
{
    BoardCardList* list = m_board->cardList(columnId);
    if (!list)
        return;
    // The card's rectangle is in viewport coordinates and the part's is relative to the card, so
    // the two are added before mapping to the screen. A card at (8, 100) whose menu part has its
    // bottom left at (180, 30) opens the menu at (188, 130) of the viewport.
    const QRect cardRect = list->cardRectAt(list->cardModel()->rowOf(readText(card, u"id")));
    const QRect part = m_painter->partRect(card, cardRect.size(), patientFunnelCardPart::menu, list->font());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientFunnelCardMenu"));
    // Each press makes a new menu owned by the screen; without this attribute they would pile up
    // until the screen is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const BoardCardMenuEntry& entry : m_painter->menuEntries(card)) {
        if (entry.dividerBefore)
            menu->addSeparator();
        // popup() returns before the user chooses, so the lambda keeps its own copies of the card
        // and the part.
        menu->addAction(plainButtonText(entry.label), this, [this, card, part = entry.part] { choose(card, part); });
    }
    menu->popup(list->viewport()->mapToGlobal(cardRect.topLeft() + part.bottomLeft()));
}

// Expects the resolve part or one that begins with movePrefix, because mid() cuts by length
// without comparing: the prefix followed by "7" gives stage "7". A card without a readable id is
// dropped, as is one whose earlier change is still unanswered.
void PatientFunnelScreen::choose(const QJsonObject& card, const QString& part)
{
    const QString cardId = jsonIdAsString(card.value(u"id")).value_or(QString());
    const QString stageId
        = part == patientFunnelCardPart::resolve ? QString() : part.mid(patientFunnelCardPart::movePrefix.size());
    if (cardId.isEmpty() || m_changing.contains(cardId))
        return;
    // Marked before change() is called, since the coroutine starts at once. change() catches a
    // failed send itself, so the mark is removed after failures too. It does not wait for the
    // reload, so the card can be free again before the board is redrawn.
    m_changing.insert(cardId);
    whileAlive(this, change(cardId, stageId), [this, cardId] { m_changing.remove(cardId); });
}

// The card's change as the user chose it; the board is read again after it, or after a lost answer.
QCoro::Task<> PatientFunnelScreen::change(QString cardId, QString stageId)
{
    QPointer<PatientFunnelScreen> self(this);
    // Names the write by what it does: card "7" to stage "3" is {"7", "3"} and resolving it is
    // {"7", ""}, so the two are not taken for the same attempt.
    const QStringList attempt { cardId, stageId };
    try {
        std::optional<QCoro::Task<>> sending;
        {
            // Held only while the request starts and released before the co_await, so the guard
            // does not span the wait.
            const WriteActionGuard keys(m_cardChanges.begin(attempt));
            sending.emplace(sendPatientFunnelCardChange(cardId, stageId));
        }
        co_await std::move(*sending);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        m_cardChanges.failed(attempt, error);
        const QString prefix = stageId.isEmpty() ? QStringLiteral("Erro ao resolver") : QStringLiteral("Erro ao mover");
        // The card may have moved or gone though the answer was lost: the board shows what the service keeps.
        if (isOutcomeUnknown(error)) {
            AppNotice::warning(this, unconfirmedSaveText(error));
            load();
        } else {
            // Here the failure is certain, so the board still holds and needs no reload.
            AppNotice::info(this, errorNotice(prefix, error));
        }
        co_return;
    }
    if (self)
        load();
}

QCoro::Task<> PatientFunnelScreen::manageColumns()
{
    QPointer<PatientFunnelScreen> self(this);
    const JsonList stages = m_stages.value().value_or(JsonList());
    QCoro::Task<JsonList> managing = showPatientFunnelColumnsDialog(this, stages);
    // The returned list is not used: the board is read again however the dialog was closed.
    co_await std::move(managing);
    if (self)
        load();
}

QCoro::Task<> PatientFunnelScreen::addPatient()
{
    QPointer<PatientFunnelScreen> self(this);
    const JsonList stages = m_stages.value().value_or(JsonList());
    // A patient is added into a column, so without stages, or before they are loaded, the button
    // does nothing.
    if (stages.isEmpty())
        co_return;
    QCoro::Task<PatientFunnelAddOutcome> adding = showPatientFunnelAddDialog(this, stages);
    const PatientFunnelAddOutcome outcome = co_await std::move(adding);
    // Columns renamed or deleted from the dialog's picker, or a card whose answer was lost, change the board
    // even when nothing was added.
    if (self && (outcome.added || outcome.managedColumns || outcome.answerLost))
        load();
}

} // namespace oravela

#include "moc_patient_funnel_screen.cpp"
