/*
 * Shows the funnels of one kind and switches between them. load() reads the list and ends in
 * redraw(), which works out everything visible from m_funnels, m_selected and m_mainOpened: chips
 * or grid, the back row, and the page of the stack. Clicks change those fields and draw again, so
 * the widgets hold no choice of their own. The main board is made once and kept, while the board
 * of a chosen funnel is replaced when another is chosen.
 */
#include "features/crm/screens/crm_funnel_hub.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/crm/models/crm_custom_funnel_rules.h"
#include "features/crm/screens/crm_custom_funnel_board.h"
#include "features/crm/screens/crm_prompt_failure.h"
#include "features/crm/widgets/crm_funnel_tile.h"
#include "features/document_folders/name_prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// Ids are compared as strings throughout this class; a funnel without a usable id gives an empty
// string.
QString funnelIdOf(const QJsonObject& funnel) { return jsonIdAsString(funnel.value(u"id")).value_or(QString()); }

// The prompt's save step returns no value, so the new id travels through the shared string. It is
// written only after the answer arrives, which lets create() read an empty string as "no known
// funnel". Sharing keeps it valid whichever of the two coroutines ends first.
QCoro::Task<> sendNewFunnel(QString kind, QString name, std::shared_ptr<QString> createdId)
{
    QCoro::Task<QJsonObject> creating = readProvider(crmFunnelApiProvider).createCrmFunnel(kind, name);
    const QJsonObject created = co_await std::move(creating);
    *createdId = funnelIdOf(created);
}

} // namespace

CrmFunnelHub::CrmFunnelHub(
    const QString& kind, const std::function<QWidget*(QWidget* parent)>& makeMainBoard, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("crmFunnelHub"));
    // Each part built where it shows: a tree moved to another parent once styled is styled all over again.
    m_body = new QStackedWidget(this);
    // The order here matters: the stack must exist to be the board's parent, build() uses m_main
    // without a null test, and load() comes last because its callback redraws widgets that build()
    // makes.
    m_main = makeMainBoard(m_body);
    build();
    load();
}

CrmFunnelHub::~CrmFunnelHub() = default;

// Counts the clinic's own funnels only; the built-in one is not in the list.
bool CrmFunnelHub::usesGrid() const { return crmFunnelHubUsesGrid(int(funnels().size())); }

void CrmFunnelHub::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_chipRow = new QWidget(this);
    auto* chipRow = new QHBoxLayout(m_chipRow);
    chipRow->setContentsMargins(16, 8, 16, 0);
    m_chips = new AppTabChipBar({}, m_chipRow);
    m_chips->setObjectName(QStringLiteral("crmFunnelHubChips"));
    chipRow->addWidget(m_chips);
    QPushButton* add = makeTextButton(QStringLiteral("Novo funil"), m_chipRow);
    add->setObjectName(QStringLiteral("crmFunnelHubNew"));
    add->setIcon(themedIcon(QStringLiteral("add"), appColors().ink));
    connect(add, &QPushButton::clicked, this, [this] { whileAlive(this, create(), [] {}); });
    // Right after the chips; the chips give up room (and scroll) before the button does.
    chipRow->addWidget(add);
    chipRow->addStretch(1);
    layout->addWidget(m_chipRow);

    m_backRow = new QWidget(this);
    auto* backRow = new QHBoxLayout(m_backRow);
    backRow->setContentsMargins(16, 8, 16, 0);
    QPushButton* back = makeTextButton(QStringLiteral("Todos os funis"), m_backRow);
    back->setObjectName(QStringLiteral("crmFunnelHubBack"));
    back->setIcon(themedIcon(QStringLiteral("arrow_back"), appColors().ink));
    connect(back, &QPushButton::clicked, this, [this] {
        // The flag is cleared before select(), which redraws at once; still set, it would keep the
        // main board showing instead of the grid.
        m_mainOpened = false;
        select(std::nullopt);
    });
    backRow->addWidget(back);
    backRow->addStretch(1);
    layout->addWidget(m_backRow);

    m_grid = new QScrollArea(m_body);
    m_grid->setObjectName(QStringLiteral("crmFunnelHubGrid"));
    m_grid->setWidgetResizable(true);
    m_grid->setFrameShape(QFrame::NoFrame);
    auto* gridPage = new QWidget(m_grid->viewport());
    auto* gridColumn = new QVBoxLayout(gridPage);
    // The left and right margins, 24 + 24, are the 48 that gridWidth() takes off; change them
    // together.
    gridColumn->setContentsMargins(24, 20, 24, 20);
    gridColumn->setSpacing(16);
    auto* header = new QHBoxLayout;
    m_gridTitle = new QLabel;
    m_gridTitle->setObjectName(QStringLiteral("crmFunnelHubCount"));
    m_gridTitle->setTextFormat(Qt::PlainText);
    m_gridTitle->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(m_gridTitle, 1);
    QPushButton* gridAdd = makeFilledButton(QStringLiteral("Novo funil"));
    gridAdd->setObjectName(QStringLiteral("crmFunnelHubGridNew"));
    gridAdd->setIcon(themedIcon(QStringLiteral("add"), Qt::white));
    connect(gridAdd, &QPushButton::clicked, this, [this] { whileAlive(this, create(), [] {}); });
    header->addWidget(gridAdd);
    gridColumn->addLayout(header);
    m_tiles = new QGridLayout;
    m_tiles->setSpacing(12);
    gridColumn->addLayout(m_tiles);
    gridColumn->addStretch(1);
    m_grid->setWidget(gridPage);

    m_body->addWidget(m_main);
    m_body->addWidget(m_grid);
    layout->addWidget(m_body, 1);
    // The main board is known here only as a QWidget, so its signal is looked up by name at run
    // time. A board without it is simply not forwarded. The signature is text the compiler does
    // not check, so renaming the signal would silently end the forwarding.
    if (m_main->metaObject()->indexOfSignal("navigationRequested(QString)") >= 0)
        connect(m_main, SIGNAL(navigationRequested(QString)), this, SIGNAL(navigationRequested(QString)));
    // The list has not been read yet, so this first pass draws the page for an empty list, without
    // waiting for the answer.
    redraw();
}

void CrmFunnelHub::load()
{
    std::optional<QCoro::Task<JsonList>> reading;
    {
        const RequestOwnerGuard owner(this);
        reading.emplace(readProvider(crmFunnelApiProvider).getCrmFunnels(m_kind));
    }
    // A failed read keeps the funnels known so far; the built-in one is always there.
    loadInto(this, m_funnels, std::move(*reading), [this](std::exception_ptr) {
        // A chosen funnel that is no longer in the list is forgotten before the redraw, so the
        // page falls back to the main board or the grid.
        if (m_selected && !selectedFunnel())
            m_selected.reset();
        redraw();
        // The callback does not look at the error it is given, so listeners of loaded() cannot
        // tell a good read from a failed one.
        emit loaded();
    });
}

// Looks the id up in the current list each time, so after a reload the caller gets the funnel's
// new data. Gives nothing both when no funnel is chosen and when the chosen id is not in the list.
std::optional<QJsonObject> CrmFunnelHub::selectedFunnel() const
{
    if (!m_selected)
        return std::nullopt;
    for (const QJsonObject& funnel : funnels()) {
        if (funnelIdOf(funnel) == *m_selected)
            return funnel;
    }
    return std::nullopt;
}

// The id is not checked: one the list does not hold draws the page as if none were chosen.
void CrmFunnelHub::select(const std::optional<QString>& funnelId)
{
    m_selected = funnelId;
    redraw();
}

void CrmFunnelHub::redraw()
{
    const bool grid = usesGrid();
    // The tiles show in one case only: grid mode, the main funnel not opened and no listed funnel
    // chosen. With chips a board always shows.
    const bool boardShown = !grid || m_mainOpened || selectedFunnel();
    m_chipRow->setVisible(!grid);
    m_backRow->setVisible(grid && boardShown);
    if (grid)
        redrawGrid();
    else
        redrawChips();
    if (boardShown) {
        showBoard();
    } else {
        dropCustomBoard();
        m_body->setCurrentWidget(m_grid);
    }
}

void CrmFunnelHub::dropCustomBoard()
{
    // The board may have led here through its own signal, so it is deleted later rather than on
    // the spot. Until then it is still a page of the stack, which is why callers set the current
    // page right after.
    if (m_custom)
        m_custom->deleteLater();
    // A QPointer clears itself only once the object is really destroyed; clearing it now keeps
    // customBoard() and showBoard() from using the dying board.
    m_custom = nullptr;
}

void CrmFunnelHub::redrawChips()
{
    const std::optional<QJsonObject> chosen = selectedFunnel();
    QList<AppTabChipItem> items;
    items.append({ QStringLiteral("Funil principal"), !chosen, [this] { select(std::nullopt); } });
    for (const QJsonObject& funnel : funnels()) {
        const QString id = funnelIdOf(funnel);
        items.append({ readText(funnel, u"name"), chosen && funnelIdOf(*chosen) == id, [this, id] { select(id); } });
    }
    m_chips->setItems(items);
}

void CrmFunnelHub::redrawGrid()
{
    const JsonList list = funnels();
    // One more than the list, for the built-in funnel: seven funnels of the clinic's own count as
    // eight.
    m_gridTitle->setText(countedText(list.size() + 1, QStringLiteral("funil"), QStringLiteral("funis")));
    // takeAt() hands over the layout item but not the tile inside it, so both are disposed of. The
    // tile goes later because its own opened signal may be what caused this redraw, and is hidden
    // now so that it does not lie over the new tiles meanwhile.
    while (QLayoutItem* item = m_tiles->takeAt(0)) {
        if (QWidget* tile = item->widget()) {
            tile->hide();
            tile->deleteLater();
        }
        delete item;
    }
    // Set before any tile is placed, since place() divides by it; resizeEvent() later compares
    // against it.
    m_tileColumns = crmFunnelGridColumns(gridWidth());
    const QString noun = crmFunnelNoun(m_kind);
    const auto place = [this](CrmFunnelTile* tile, int index) {
        // Fills row by row: with three columns, index 5 lands in row 1, column 2.
        m_tiles->addWidget(tile, index / m_tileColumns, index % m_tileColumns);
        // Now, not on the layout's next turn: the grid may be redrawn while shown.
        tile->show();
    };
    auto* main = new CrmFunnelTile(
        QStringLiteral("Funil principal"), QStringLiteral("O funil que já vem no sistema"), std::nullopt, noun);
    connect(main, &CrmFunnelTile::opened, this, [this] {
        // The built-in funnel has no id to select, and no selection means the grid, so opening it
        // needs a flag of its own.
        m_mainOpened = true;
        redraw();
    });
    place(main, 0);
    for (int index = 0; index < list.size(); ++index) {
        const QJsonObject& funnel = list.at(index);
        const QJsonValue count = funnel.value(u"cards_count");
        // A missing or non-numeric count stays "unknown", which the tile receives as something
        // other than zero cards.
        const std::optional<int> cards = count.isDouble() ? std::optional(count.toInt()) : std::nullopt;
        auto* tile = new CrmFunnelTile(readText(funnel, u"name"), readText(funnel, u"description"), cards, noun);
        const QString id = funnelIdOf(funnel);
        connect(tile, &CrmFunnelTile::opened, this, [this, id] { select(id); });
        place(tile, index + 1);
    }
    // The layout remembers the stretch of columns no longer used. Going from four columns to two,
    // columns 2 and 3 are set back to 0, or they would go on taking a share of the width.
    for (int column = 0; column < 4; ++column)
        m_tiles->setColumnStretch(column, column < m_tileColumns ? 1 : 0);
}

void CrmFunnelHub::showBoard()
{
    const std::optional<QJsonObject> chosen = selectedFunnel();
    if (!chosen) {
        dropCustomBoard();
        m_body->setCurrentWidget(m_main);
        return;
    }
    // Another funnel gets a board of its own, so no stage of one funnel shows on another.
    if (m_custom && m_custom->funnelId() == funnelIdOf(*chosen)) {
        // The same funnel keeps its board and only receives the new data, so a reload does not
        // build the board again.
        m_custom->setFunnel(*chosen);
    } else {
        dropCustomBoard();
        m_custom = new CrmCustomFunnelBoard(*chosen);
        // A change made on the board reads the list again, and the redraw that follows comes back
        // here with the new data, or drops the board if its funnel is gone.
        connect(m_custom, &CrmCustomFunnelBoard::funnelChanged, this, &CrmFunnelHub::load);
        connect(m_custom, &CrmCustomFunnelBoard::navigationRequested, this, &CrmFunnelHub::navigationRequested);
        m_body->addWidget(m_custom);
    }
    m_body->setCurrentWidget(m_custom);
}

// The width the tiles share: the page's, less the grid's margins.
int CrmFunnelHub::gridWidth() const { return std::max(0, width() - 48); }

void CrmFunnelHub::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds the tiles only when the column count changes, not for every step of a resize.
    if (usesGrid() && crmFunnelGridColumns(gridWidth()) != m_tileColumns)
        redrawGrid();
}

QCoro::Task<> CrmFunnelHub::create()
{
    QPointer<CrmFunnelHub> self(this);
    const auto createdId = std::make_shared<QString>();
    const QString kind = m_kind;
    NamePrompt prompt;
    prompt.title = QStringLiteral("Novo funil");
    prompt.failureContext = QStringLiteral("Não foi possível criar o funil");
    prompt.failureWording = crmPromptFailure(QStringLiteral("Não foi possível criar o funil."));
    prompt.blankError = QStringLiteral("Informe o nome do funil.");
    const auto lost = std::make_shared<bool>(false);
    // Captures copies and shared pointers, not this object, so a request on its way does not need
    // the page to be there.
    prompt.save = [kind, createdId, lost](
                      QString name) { return notingLostAnswer(sendNewFunnel(kind, name, createdId), lost); };
    QCoro::Task<std::optional<QString>> asking = promptName(this, prompt);
    const std::optional<QString> created = co_await std::move(asking);
    if (!self)
        co_return;
    if (!created || createdId->isEmpty()) {
        // A funnel whose answer was lost may be stored: the chips are read again even when the prompt is left.
        if (*lost)
            load();
        co_return;
    }
    // The new, empty funnel opens as soon as the list holds it.
    const QString id = *createdId;
    // The handle is shared because the lambda must hold it before connect() has returned it.
    // Disconnecting makes this happen once; otherwise each later reload would jump back to this
    // funnel.
    const auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &CrmFunnelHub::loaded, this, [this, id, connection] {
        disconnect(*connection);
        select(id);
    });
    // Called after the connection is made, so that its loaded() cannot be missed.
    load();
}

} // namespace oravela

#include "moc_crm_funnel_hub.cpp"
