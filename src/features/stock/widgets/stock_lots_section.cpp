/*
 * Shows an item's lots in two forms, a table for wide space and a stack of cards for narrow space.
 * The constructor builds both from the same inputs, and resizeEvent passes each new width to
 * showLayoutFor, which leaves one of them visible. Both read their cell texts through the same
 * helpers and report presses through actionTriggered with the lot and an action key, so the
 * receiver need not know which form was used. Frozen lots are faded and their edit, move and
 * make-default actions disabled in both.
 */
#include "features/stock/widgets/stock_lots_section.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "features/stock/models/stock_item_view_rules.h"
#include "features/stock/stock_expiry.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_status_badge.h"
#include "features/stock/widgets/stock_view_parts.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Shared by the table rows and the cards so that a frozen lot looks the same in both.
constexpr qreal frozenOpacity = 0.45;

// A missing or null value converts to an empty object, so a lot without a stock reads "—", as does
// a name made of blanks.
QString lotMapName(const QJsonObject& lot, QStringView key)
{
    const QString name = lot.value(key).toObject().value(u"name").toString().trimmed();
    return name.isEmpty() ? QStringLiteral("—") : name;
}

QString lotTextOr(const QJsonObject& lot, QStringView key)
{
    const QString text = lot.value(key).toString().trimmed();
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// A quantity that cannot be read is shown as zero, not as a gap.
QString lotQuantityText(const QJsonObject& lot)
{
    return formatStockThousandths(stockThousandths(lot.value(u"quantity")).value_or(0));
}

// The year has two digits to fit the narrow column: 12/03/2027 reads 12/03/27.
QString lotExpiryText(const QJsonObject& lot)
{
    const std::optional<QDate> day = parseServiceDate(lot.value(u"expiry_date"));
    return day ? day->toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("Sem validade");
}

// The mask is applied before the cost is looked at, so a hidden cell does not reveal whether the
// lot has a cost at all.
QString lotCostText(const QJsonObject& lot, bool costsHidden)
{
    return costsHidden ? QStringLiteral("****") : formatStockUnitCost(lot.value(u"unit_cost"));
}

// Where inside its stock the lot is kept, on the stock's cell; nothing for a lot without a stock.
DataColumn lotLocationColumn(DataColumn column)
{
    // Three cases: no stock gives no tooltip, a stock with a place names the place, and a stock
    // without one says so. A lot in "Sala 1" without a place reads "Sem localização definida
    // dentro de Sala 1".
    column.tooltip = [](const QJsonObject& lot) -> QString {
        if (!lot.value(u"location").isObject())
            return QString();
        const QJsonValue place = lot.value(u"physical_location");
        if (place.isObject())
            return QStringLiteral("Localização: ") + place.toObject().value(u"name").toString();
        return QStringLiteral("Sem localização definida dentro de ") + lotMapName(lot, u"location");
    };
    // A stock reads as a link, its place told on hover.
    column.link = [](const QJsonObject& lot) { return lot.value(u"location").isObject(); };
    return column;
}

// The default lot's star explains itself; any other lot offers its outlined star to become the default.
DataColumn lotDefaultColumn(const std::optional<QString>& defaultId, const QSet<QString>& frozen)
{
    // The id is captured by value because the table calls this long after the function returned.
    // With no default set, the empty optional equals no id, so every lot offers the outlined star.
    const auto isDefault = [defaultId](const QJsonObject& lot) { return stockItemId(lot) == defaultId; };
    // The two actions have opposite conditions, so a row shows one star or the other. The mark has
    // its own key, "default_mark", which keeps it apart from "default", the request to change the
    // default.
    RecordAction mark { QStringLiteral("default_mark"), QStringLiteral("star"),
        QStringLiteral("Lote padrão: é dele que o sistema deduz automaticamente a cada procedimento."), false,
        isDefault };
    mark.color = appColors().gold500;
    DataColumn column = DataColumn::actionButtons({ mark,
        RecordAction { QStringLiteral("default"), QStringLiteral("star_outline"),
            QStringLiteral("Tornar este o lote padrão"), false,
            [isDefault](const QJsonObject& lot) { return !isDefault(lot); },
            [frozen](const QJsonObject& lot) { return !frozen.contains(stockItemId(lot)); } } });
    column.key = QStringLiteral("default");
    column.title = QStringLiteral("Padrão");
    column.headerTooltip
        = QStringLiteral("O lote padrão é o que o sistema usa para deduzir automaticamente a cada procedimento.");
    return column;
}

// Sets the table's columns, in display order. The captions, texts and action keys are repeated by
// hand in buildCard, so a change here needs the same change there.
QList<DataColumn> lotColumns(const StockLotsSectionInputs& inputs)
{
    // A frozen lot keeps its expiry badge: the whole row is faded instead.
    DataColumn status = DataColumn::badges(QStringLiteral("Status"), [](const QJsonObject& lot) {
        // The badge speaks of the expiry date alone; quantity plays no part in it.
        const StockStatus expiry = stockExpiryStatus(lot.value(u"expiry_date"));
        return DataBadge { expiry.label, badgeToneFromColorName(expiry.color) };
    });
    status.key = QStringLiteral("status");
    const auto text = [](const QString& key, const QString& title, std::function<QString(const QJsonObject&)> read) {
        return DataColumn::text(key, title).readBy([read](const QJsonObject& lot) { return QVariant(read(lot)); });
    };
    // Local copies for the lambdas to capture: the columns keep them, and capturing the inputs
    // reference would tie them to the caller's object.
    const QSet<QString> frozen = inputs.frozen;
    const std::optional<QString> defaultId = inputs.defaultId;
    const bool costsHidden = inputs.costsHidden;
    const auto notFrozen = [frozen](const QJsonObject& lot) { return !frozen.contains(stockItemId(lot)); };
    // The empty braces leave the show condition unset, so both buttons appear on each row;
    // notFrozen then decides whether they can be pressed.
    DataColumn actions = DataColumn::actionButtons({ RecordAction { QStringLiteral("edit_lot"), QStringLiteral("edit"),
                                                         QStringLiteral("Editar lote"), false, {}, notFrozen },
        RecordAction { QStringLiteral("move_lot"), QStringLiteral("move_down"), QStringLiteral("Movimentar este lote"),
            false, {}, notFrozen } });
    actions.key = QStringLiteral("actions");
    return { status.withWidth(140), text("quantity", "Quantidade", lotQuantityText).withWidth(126).withStrongText(),
        lotLocationColumn(
            text("location", "Estoque", [](const QJsonObject& lot) { return lotMapName(lot, u"location"); })),
        text("batch_number", "Lote", [](const QJsonObject& lot) { return lotTextOr(lot, u"batch_number"); })
            .namingRows(),
        text("expiry_date", "Validade", lotExpiryText).withWidth(104),
        text("brand", "Marca", [](const QJsonObject& lot) { return lotTextOr(lot, u"brand"); }),
        text("supplier", "Fornecedor", [](const QJsonObject& lot) { return lotTextOr(lot, u"supplier"); }),
        text("unit_cost", "Custo por unidade",
            [costsHidden](const QJsonObject& lot) { return lotCostText(lot, costsHidden); })
            .withWidth(118),
        lotDefaultColumn(defaultId, frozen).withWidth(90), actions.withWidth(88) };
}

// The component lots of one batch, indented under it in small muted text.
QWidget* componentLines(const QJsonObject& lot, const QString& heading)
{
    // Returns null when the lot has no components, so callers test the result before adding it to
    // a layout.
    const QStringList lines = stockKitComponentLines(lot);
    if (lines.isEmpty())
        return nullptr;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("stockLotComponents"));
    auto* column = new QVBoxLayout(box);
    // The 16 pixels come from the box when there is no heading and from each label when there is
    // one. Either way the lines sit 16 pixels in, while a heading stays flush left.
    column->setContentsMargins(heading.isEmpty() ? 16 : 0, 0, 0, 0);
    column->setSpacing(2);
    if (!heading.isEmpty())
        column->addWidget(stockViewText(heading, QStringLiteral("caption")));
    for (const QString& line : lines) {
        QLabel* label = stockViewText(line, QStringLiteral("caption"));
        label->setObjectName(QStringLiteral("stockLotComponentLine"));
        // Each component keeps to one line, and the tooltip carries the full text in case the
        // label is cut.
        label->setWordWrap(false);
        label->setIndent(heading.isEmpty() ? 0 : 16);
        label->setToolTip(line);
        column->addWidget(label);
    }
    return box;
}

// Stacks a caption over a value. The returned cell owns the value widget, which must not be placed
// anywhere else afterwards.
QWidget* cardCell(const QString& caption, QWidget* value)
{
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(stockViewText(caption, QStringLiteral("caption")));
    // A badge or a star squeezed by a short dialog would be cut: the card grows instead.
    value->setMinimumHeight(value->sizeHint().height());
    column->addWidget(value, 0, Qt::AlignLeft);
    return cell;
}

} // namespace

// The inputs are moved into m_inputs first, as both builders read from there.
StockLotsSection::StockLotsSection(StockLotsSectionInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("stockLotsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_wide = buildWide();
    m_cards = buildCards();
    column->addWidget(m_wide);
    column->addWidget(m_cards);
    // The table is the starting layout; the first resize swaps to the cards if the width calls for
    // it.
    m_cards->hide();
}

QWidget* StockLotsSection::buildWide()
{
    auto* wide = new QWidget;
    auto* column = new QVBoxLayout(wide);
    column->setContentsMargins(0, 0, 0, 0);
    m_table = new DataTable;
    m_table->setObjectName(QStringLiteral("stockItemLots"));
    m_table->setColumns(lotColumns(m_inputs));
    m_table->setRecords(m_inputs.lots);
    // A copy for the opacity lambda, which the model keeps and calls later.
    const QSet<QString> frozen = m_inputs.frozen;
    m_table->model()->setRowOpacity(
        [frozen](const QJsonObject& lot) { return frozen.contains(stockItemId(lot)) ? frozenOpacity : 1.0; });
    // Allows 48 pixels a row for at most six rows, plus 56: two lots give 152, and ten lots give
    // 344, the same as six.
    m_table->setMinimumHeight(std::min<int>(m_inputs.lots.size(), 6) * 48 + 56);
    // Passed on signal to signal, so the table's lot and key reach the receiver unchanged.
    connect(m_table, &DataTable::actionTriggered, this, &StockLotsSection::actionTriggered);
    column->addWidget(m_table);
    // A table row holds one line: a batch's components follow the table, each set under its lot's name.
    for (const QJsonObject& lot : m_inputs.lots) {
        if (QWidget* lines = componentLines(lot, QStringLiteral("Conjunto — ") + stockOldLotTitle(lot)))
            column->addWidget(lines);
    }
    return wide;
}

QWidget* StockLotsSection::buildCards()
{
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("stockLotCards"));
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const QJsonObject& lot : m_inputs.lots)
        column->addWidget(buildCard(lot));
    return cards;
}

// Lays out one lot as captioned cells in two columns, then the action buttons, then the component
// lines, all inside a surface card.
QWidget* StockLotsSection::buildCard(const QJsonObject& lot)
{
    const QString id = stockItemId(lot);
    const bool frozen = m_inputs.frozen.contains(id);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    const StockStatus expiry = stockExpiryStatus(lot.value(u"expiry_date"));
    QWidget* defaultMark = nullptr;
    // Comparing the optional with the id is false when no default is set, so the card then offers
    // the choice, as the table does.
    if (m_inputs.defaultId == id) {
        // This star is a mark, not a control: nothing is connected to its click, and it is kept
        // out of the tab order. The check kind only fills the constructor's argument; setIconName
        // puts the star in its place.
        auto* star = new AppIconButton(
            AppIconKind::check, QStringLiteral("Lote padrão das deduções automáticas."), nullptr, 18, 30);
        star->setIconName(QStringLiteral("star"));
        star->setIconColor(appColors().gold500);
        star->setObjectName(QStringLiteral("stockLotDefaultStar"));
        star->setFocusPolicy(Qt::NoFocus);
        defaultMark = star;
    } else {
        auto* choose
            = new AppIconButton(AppIconKind::check, QStringLiteral("Tornar este o lote padrão"), nullptr, 18, 30);
        choose->setIconName(QStringLiteral("star_outline"));
        choose->setEnabled(!frozen);
        // The lot is captured by copy, since the parameter is a reference and the click comes
        // after this method has returned.
        connect(choose, &QAbstractButton::clicked, this,
            [this, lot] { Q_EMIT actionTriggered(lot, QStringLiteral("default")); });
        defaultMark = choose;
    }
    const QList<QPair<QString, QWidget*>> cells {
        { QStringLiteral("Status"), new StockStatusBadge(expiry.label, expiry.color) },
        { QStringLiteral("Quantidade"), stockViewText(lotQuantityText(lot)) },
        { QStringLiteral("Estoque"), stockViewText(lotMapName(lot, u"location")) },
        { QStringLiteral("Lote"), stockViewText(lotTextOr(lot, u"batch_number")) },
        { QStringLiteral("Validade"), stockViewText(lotExpiryText(lot)) },
        { QStringLiteral("Marca"), stockViewText(lotTextOr(lot, u"brand")) },
        { QStringLiteral("Fornecedor"), stockViewText(lotTextOr(lot, u"supplier")) },
        { QStringLiteral("Custo por unidade"), stockViewText(lotCostText(lot, m_inputs.costsHidden)) },
        { QStringLiteral("Padrão"), defaultMark },
    };
    // Fills the grid left to right, two cells a row. Validade, index 4, lands in row 2, column 0;
    // the ninth cell, Padrão, has row 4 to itself.
    for (int index = 0; index < cells.size(); ++index)
        grid->addWidget(cardCell(cells[index].first, cells[index].second), index / 2, index % 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    // The outer lambda may capture by reference because it runs only within this method. The click
    // handler outlives it, so it copies the lot and the key.
    const auto action = [&](const QString& icon, const QString& tooltip, const QString& key) {
        auto* button = new AppIconButton(AppIconKind::check, tooltip, nullptr, 18, 30);
        button->setIconName(icon);
        button->setEnabled(!frozen);
        connect(button, &QAbstractButton::clicked, this, [this, lot, key] { Q_EMIT actionTriggered(lot, key); });
        actions->addWidget(button);
    };
    // The keys must match those in lotColumns, or the same press would mean different things in
    // the two layouts.
    action(QStringLiteral("edit"), QStringLiteral("Editar lote"), QStringLiteral("edit_lot"));
    action(QStringLiteral("move_down"), QStringLiteral("Movimentar este lote"), QStringLiteral("move_lot"));
    column->addLayout(actions);
    if (QWidget* lines = componentLines(lot, QString()))
        column->addWidget(lines);
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("stockLotCard"));
    // Ties the card widget to its lot, as several cards share one object name.
    card->setProperty("lotId", id);
    card->setPadding(QMargins(12, 12, 12, 12));
    card->setContent(content);
    if (frozen) {
        // The effect covers the whole card, component lines included, and the card takes ownership
        // of it. Fading does not block clicks; the disabled buttons above do that.
        auto* fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(frozenOpacity);
        card->setGraphicsEffect(fade);
    }
    return card;
}

void StockLotsSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Uses this widget's own new width, not the window's, so the section adapts to whatever
    // container holds it.
    showLayoutFor(event->size().width());
}

// Shows the cards when the width is below compactBelow and the table from that value up.
void StockLotsSection::showLayoutFor(int width)
{
    const bool compact = width < compactBelow;
    // Returns when the mode is unchanged and the cards' visibility already agrees with it, so a
    // drag within one mode toggles nothing. isHidden() reads the widget's own flag; isVisible()
    // would also be false while a parent is not yet shown.
    if (compact == m_compact && m_cards->isHidden() != compact)
        return;
    m_compact = compact;
    m_wide->setVisible(!compact);
    m_cards->setVisible(compact);
}

} // namespace oravela

#include "moc_stock_lots_section.cpp"
