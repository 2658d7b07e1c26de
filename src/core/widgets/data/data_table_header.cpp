#include "core/widgets/data/data_table_header.h"

#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/foundation/app_icons.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QtMath>

#include <algorithm>

namespace oravela {

namespace {

constexpr int arrowSize = 14;
constexpr int arrowGap = 4;

} // namespace

DataTableHeader::DataTableHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("dataTableHeader"));
    setSectionsClickable(true);
    setHighlightSections(false);
    setFixedHeight(dataTableMetrics::headerHeight);
    setCursor(Qt::PointingHandCursor);
}

namespace {

// The exact width rounded up: a whole-pixel advance can be a fraction short of what eliding measures.
int titleWidth(const QFont& font, const QString& title) { return qCeil(QFontMetricsF(font).horizontalAdvance(title)); }

} // namespace

QFont DataTableHeader::titleFont() const
{
    QFont title = font();
    title.setWeight(QFont::DemiBold);
    return title;
}

int DataTableHeader::titleRoom(const QString& title) const
{
    return titleWidth(titleFont(), title) + 2 * dataTableMetrics::cellPaddingX;
}

void DataTableHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const AppColorsExt& colors = appColors();
    painter->save();
    painter->fillRect(rect, colors.background);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colors.border);

    // A check column's box for all its rows, in place of a title.
    if (const QVariant state = model()->headerData(logicalIndex, orientation(), Qt::CheckStateRole); state.isValid()) {
        QStyleOptionButton box;
        const int check = state.toInt();
        box.state = QStyle::State_Enabled
            | (check == Qt::Checked                 ? QStyle::State_On
                    : check == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                    : QStyle::State_Off);
        const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, this);
        const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, &box, this);
        box.rect = QRect(rect.center().x() - width / 2, rect.center().y() - height / 2, width, height);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
        painter->restore();
        return;
    }
    const QVariant alignment = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    const bool toRight = alignment.isValid() && (alignment.toInt() & Qt::AlignRight);
    const bool centred = alignment.isValid() && (alignment.toInt() & Qt::AlignHCenter);
    const QHeaderView* sort = m_sortSource ? m_sortSource : this;
    const bool sorted = sort->isSortIndicatorShown() && sort->sortIndicatorSection() == logicalIndex;
    QRect text = rect.adjusted(dataTableMetrics::cellPaddingX, 0, -dataTableMetrics::cellPaddingX, 0);
    const int arrowRoom = sorted ? arrowSize + arrowGap : 0;
    painter->setFont(titleFont());
    painter->setPen(colors.inkSoft);
    const QString whole = model()->headerData(logicalIndex, orientation()).toString();
    const int room = text.width() - arrowRoom;
    int shownWidth = 0;
    const int wholeWidth = titleWidth(titleFont(), whole);
    if (!toRight && wholeWidth > room) {
        // A title too long for its column goes on to a second line before it is cut.
        const int lines = boardCardTextLines(whole, titleFont(), room, 2);
        const int height = lines * painter->fontMetrics().height();
        paintBoardCardText(*painter, QRect(text.left(), rect.top() + (rect.height() - height) / 2, room, height), whole,
            titleFont(), 2);
        shownWidth = room;
    } else {
        const QString title
            = wholeWidth <= room ? whole : painter->fontMetrics().elidedText(whole, Qt::ElideRight, room);
        shownWidth = painter->fontMetrics().horizontalAdvance(title);
        if (centred) {
            // The title and its arrow together stand in the middle of the column.
            const int left = text.left() + std::max(0, (text.width() - shownWidth - arrowRoom) / 2);
            text.setLeft(left);
            painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, title);
        } else {
            painter->drawText(text, Qt::AlignVCenter | (toRight ? Qt::AlignRight : Qt::AlignLeft), title);
        }
    }
    if (sorted) {
        // Beside the title, on the side away from the cell edge the column is aligned to.
        const int x = toRight ? text.right() + 1 - shownWidth - arrowRoom : text.left() + shownWidth + arrowGap;
        const AppIconKind arrow
            = sort->sortIndicatorOrder() == Qt::AscendingOrder ? AppIconKind::arrowUp : AppIconKind::arrowDown;
        painter->drawPixmap(QRect(x, rect.top() + (rect.height() - arrowSize) / 2, arrowSize, arrowSize),
            appIconPixmap(arrow, colors.inkSoft, arrowSize));
    }
    painter->restore();
}

DataTableHeader* setUpDataTableView(QTableView* view)
{
    view->setShowGrid(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(dataTableMetrics::rowHeight);
    auto* header = new DataTableHeader(view);
    view->setHorizontalHeader(header);
    return header;
}

} // namespace oravela

#include "moc_data_table_header.cpp"
