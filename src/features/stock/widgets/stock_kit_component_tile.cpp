/*
 * Lays out one component line of a kit in two forms, a table row and a stacked list entry, and
 * shows the one that fits the width. The constructor builds both from the same JSON line, and
 * resizeEvent then only switches which of them is visible. The header widget uses the same column
 * weights, cell wrapper and width limit as the rows, which is what keeps titles and values lined
 * up and makes both change form at the same width. The buttons come from the callbacks given by
 * the caller, and a callback left empty yields no button.
 */
#include "features/stock/widgets/stock_kit_component_tile.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/stock/models/stock_kit_view.h"
#include "features/stock/stock_expiry.h"
#include "features/stock/stock_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A column's title and its stretch factor. The weights add up to 91 and cells have no spacing
// between them, so at a width of 910 px "Insumo" (15) takes 150 px and "Lote" (7) takes 70 px.
struct KitColumn
{
    const char* title;
    int weight;
};

// The weights the header and the rows share.
constexpr KitColumn kitColumns[]
    = { { "Status", 9 }, { "Insumo", 15 }, { "Lote", 7 }, { "Validade", 8 }, { "Marca", 8 }, { "Fornecedor", 10 },
          { "Custo", 8 }, { "Quantidade por kit", 9 }, { "Quantidade total", 9 }, { "", 8 } };

// Builds the caption label used by the header, the row and the entry. The label has no parent yet:
// the layout it is added to gives it one.
QLabel* kitSmallText(const QString& text)
{
    auto* label = new QLabel(text);
    // Names and lots are data: with Qt's automatic detection, a text that looks like HTML would be
    // rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("caption"));
    // The text's length must not widen its column, so the label gives up its own width hint and
    // takes what the cell has.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The small text of the other cells, cut with an ellipsis.
ElidedLabel* kitSmallElided(const QString& text)
{
    auto* label = new ElidedLabel(text);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setColor(appColors().inkMuted);
    return label;
}

// Wraps a header title or a row value alike, so both get the same margins and the same width rule.
// The content becomes a child of the cell and is deleted with it.
QWidget* kitCell(QWidget* content)
{
    auto* cell = new QWidget;
    // With the hint ignored, only the stretch factors share out the width. A hint taken from the
    // text would give the columns different widths from one row to the next.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->addWidget(content, 1);
    return cell;
}

// Margins and spacing are zero because any gap here would shift the cells against those of the
// header; the padding lies inside kitCell.
QHBoxLayout* kitRowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The header hides its titles on narrow space, where the rows read as entries of their own.
class KitHeader : public QWidget
{
public:
    // Builds the titles once, in the order of kitColumns, inside an inner widget that can be
    // hidden separately from the header.
    explicit KitHeader(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("stockKitComponentHeader"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_titles = new QWidget(this);
        // A plain child widget does not paint its background role unless asked to.
        m_titles->setAutoFillBackground(true);
        m_titles->setBackgroundRole(QPalette::AlternateBase);
        QHBoxLayout* row = kitRowLayout(m_titles);
        for (const KitColumn& column : kitColumns) {
            QLabel* title = kitSmallText(QString::fromUtf8(column.title));
            QFont font = title->font();
            font.setBold(true);
            title->setFont(font);
            // Titles such as "Quantidade por kit" are wider than their share: at 760 px a weight
            // of 9 gives about 75 px, less 8 px of margins.
            title->setWordWrap(true);
            row->addWidget(kitCell(title), column.weight);
        }
        outer->addWidget(m_titles);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Only the inner widget is hidden. If the header hid itself, it would get no resize event
        // while hidden and could not bring the titles back when the window grows.
        m_titles->setVisible(event->size().width() >= StockKitComponentTile::wideWidth);
    }

private:
    QWidget* m_titles = nullptr;
};

} // namespace

// The callbacks are stored before the two forms are built, since buildActions reads them from
// m_actions. Changing them later would not alter the buttons.
StockKitComponentTile::StockKitComponentTile(
    const QJsonObject& line, qint64 kitThousandths, bool costsHidden, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("stockKitComponentTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_row = buildRow(line, kitThousandths, costsHidden);
    m_entry = buildEntry(line, kitThousandths, costsHidden);
    column->addWidget(m_row);
    column->addWidget(m_entry);
    // The tile starts as a table row; the first resize event settles the form for the real width.
    m_entry->hide();
}

QWidget* StockKitComponentTile::header(QWidget* parent) { return new KitHeader(parent); }

// Asks whether the row would show if the tile did, so the answer also holds while the window is
// still closed.
bool StockKitComponentTile::isWide() const { return m_row->isVisibleTo(this); }

void StockKitComponentTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The limit itself counts as wide: 760 px shows the row, 759 px the entry. The two are set
    // from one value, so exactly one of them shows.
    const bool wide = event->size().width() >= wideWidth;
    m_row->setVisible(wide);
    m_entry->setVisible(!wide);
}

// Builds the table form, where the position of a cell in the list decides its column.
QWidget* StockKitComponentTile::buildRow(const QJsonObject& line, qint64 kitThousandths, bool costsHidden)
{
    const StockKitLineTexts texts = stockKitLineTexts(line, kitThousandths, costsHidden);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("stockKitComponentRow"));
    QHBoxLayout* layout = kitRowLayout(row);
    QWidget* status = nullptr;
    // Without an expiry date there is no status to judge, so a dash takes the place of the badge.
    if (!line.value(u"expiry_date").toString().isEmpty()) {
        const StockStatus expiry = stockExpiryStatus(line.value(u"expiry_date"));
        status = new StockStatusBadge(expiry.label, expiry.color);
    } else {
        QLabel* none = kitSmallText(QStringLiteral("—"));
        // Undoes the ignored width of kitSmallText: beside the stretch in statusRow the dash would
        // otherwise shrink to nothing.
        none->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        status = none;
    }
    auto* statusBox = new QWidget;
    auto* statusRow = new QHBoxLayout(statusBox);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(status);
    // Takes the spare width, so the badge keeps its own size at the left instead of filling the
    // cell.
    statusRow->addStretch(1);
    auto* name = new ElidedLabel(texts.name);
    name->setObjectName(QStringLiteral("stockKitComponentName"));
    auto* brand = kitSmallElided(texts.brand);
    auto* supplier = kitSmallElided(texts.supplier);
    QLabel* cost = kitSmallText(texts.cost);
    cost->setObjectName(QStringLiteral("stockKitComponentCost"));
    if (texts.costTip)
        cost->setToolTip(*texts.costTip);
    QLabel* perKit = kitSmallText(texts.perKit);
    perKit->setObjectName(QStringLiteral("stockKitComponentPerKit"));
    QLabel* total = kitSmallText(texts.total);
    total->setObjectName(QStringLiteral("stockKitComponentTotal"));
    // These ten cells must stay in the order and number of kitColumns: the loop below takes the
    // weight by index, and an extra cell would read past the end of the array.
    const QList<QWidget*> cells { statusBox, name, kitSmallText(texts.batch), kitSmallText(texts.expiry), brand,
        supplier, cost, perKit, total, buildActions() };
    for (qsizetype index = 0; index < cells.size(); ++index)
        layout->addWidget(kitCell(cells.at(index)), kitColumns[index].weight);
    return row;
}

// Builds the narrow form: the name on its own line, the figures joined in one wrapping caption
// below it, and the buttons at the right. Brand, supplier and the status badge are left out here.
QWidget* StockKitComponentTile::buildEntry(const QJsonObject& line, qint64 kitThousandths, bool costsHidden)
{
    const StockKitLineTexts texts = stockKitLineTexts(line, kitThousandths, costsHidden);
    auto* entry = new QWidget;
    entry->setObjectName(QStringLiteral("stockKitComponentEntry"));
    auto* layout = new QHBoxLayout(entry);
    layout->setContentsMargins(4, 6, 4, 6);
    auto* text = new QVBoxLayout;
    auto* name = new ElidedLabel(texts.name);
    text->addWidget(name);
    QLabel* details = kitSmallText(QStringList { QStringLiteral("Por kit: ") + texts.perKit,
        QStringLiteral("Total: ") + texts.total, QStringLiteral("Lote: ") + texts.batch,
        QStringLiteral("Validade: ") + texts.expiry, QStringLiteral("Custo: ") + texts.cost }
                                       .join(QStringLiteral("  ·  ")));
    details->setObjectName(QStringLiteral("stockKitComponentDetails"));
    details->setWordWrap(true);
    if (texts.costTip)
        details->setToolTip(*texts.costTip);
    text->addWidget(details);
    layout->addLayout(text, 1);
    // A second set of buttons, as a widget can sit in only one parent and the row already holds
    // its own.
    layout->addWidget(buildActions());
    return entry;
}

// Builds a new box of buttons on each call, once for the row and once for the entry, both running
// the same callbacks.
QWidget* StockKitComponentTile::buildActions()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Pushes the buttons to the right edge, so a line with fewer of them still ends flush with the
    // others.
    row->addStretch(1);
    const auto add
        = [box, row](const std::function<void()>& action, AppIconKind kind, const QString& icon, const QString& tip) {
              // An empty function means that the action does not apply to this line.
              if (!action)
                  return;
              auto* button = new AppIconButton(kind, tip, box, 18, 30);
              if (!icon.isEmpty())
                  button->setIconName(icon);
              // The box is the connection's context, so the connection ends with it; the
              // connection keeps its own copy of the action.
              connect(button, &QAbstractButton::clicked, box, action);
              row->addWidget(button);
          };
    add(m_actions.onAdjust, AppIconKind::arrowDown, QStringLiteral("move_down"),
        QStringLiteral("Ajustar este insumo (entrada, saída ou correção)"));
    add(m_actions.onView, AppIconKind::search, QStringLiteral("visibility"),
        QStringLiteral("Visualizar insumo (lotes, validade, marca, fornecedor e custo)"));
    add(m_actions.onRemove, AppIconKind::remove, QStringLiteral("delete"), QStringLiteral("Remover do kit"));
    return box;
}

} // namespace oravela

#include "moc_stock_kit_component_tile.cpp"
