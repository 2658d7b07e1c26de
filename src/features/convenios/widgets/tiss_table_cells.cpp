/*
 * Paints three kinds of table cell, each reading what it shows from the model index: its display
 * text for the two-line and tick-box cells, its record for the issues. The two text painters first
 * count the wrapped lines, then derive the block's height and top from that count, and only then
 * draw, so the measuring and the drawing must use the same font and width. Painter changes made
 * for text stay between a save and a restore. The one state kept between paints is the issues
 * cell's store of rendered icons.
 */
#include "features/convenios/widgets/tiss_table_cells.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_labels.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace oravela {

namespace {

QFont tissSmallFont(const QFont& font) { return scaledFont(font, 0.88); }

} // namespace

void TissTwoLineDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // Only the first line break splits the text: "a\nb\nc" gives "a" and "b\nc". Without one the
    // whole text is the first line and the second stays empty.
    const qsizetype split = text.indexOf(u'\n');
    const QString first = split < 0 ? text : text.left(split);
    const QString second = split < 0 ? QString() : text.mid(split + 1);
    const Qt::Alignment horizontal = alignmentOf(index) & Qt::AlignHorizontal_Mask;
    painter.save();
    QFont font = option.font;
    // The record's flag counts only as a JSON true; a missing key or the number 1 leaves the
    // weight as it was.
    if (m_strongFirstLine
        || index.data(JsonRecordModel::RecordRole).toJsonObject().value(tissStrongKey) == QJsonValue(true))
        font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(appColors().ink);
    const QFontMetrics metrics(font);
    const QFont small = tissSmallFont(option.font);
    const QFontMetrics smallMetrics(small);
    // The second text is measured only when it may wrap; with a limit of one it takes one line
    // whatever its length.
    const int secondLines = second.isEmpty()
        ? 0
        : (m_secondLines > 1 ? boardCardTextLines(second, small, content.width(), m_secondLines) : 1);
    // The first text wraps onto the lines the row has room for over the second.
    const int room = (content.height() - secondLines * smallMetrics.height()) / std::max(1, metrics.height());
    // With a content height of 60, a 16 px first font and one 14 px second line, room is (60 - 14)
    // / 16 = 2, so a limit of three still gives at most two lines. A row too low for both texts
    // makes room zero or less, and the clamp keeps one line.
    const int firstLines
        = m_firstLines > 1 ? boardCardTextLines(first, font, content.width(), std::clamp(room, 1, m_firstLines)) : 1;
    const int height = firstLines * metrics.height() + secondLines * smallMetrics.height();
    const int top = content.top() + (content.height() - height) / 2;
    if (firstLines > 1) {
        paintBoardCardText(painter, QRect(content.left(), top, content.width(), firstLines * metrics.height()), first,
            font, firstLines);
    } else {
        // One shaping per line: eliding then drawing lays the text out twice.
        drawOneLineText(painter, QRect(content.left(), top, content.width(), metrics.height()),
            horizontal | Qt::AlignVCenter, first, Qt::ElideRight);
    }
    if (!second.isEmpty()) {
        painter.setFont(small);
        painter.setPen(appColors().inkMuted);
        const QRect under(
            content.left(), top + firstLines * metrics.height(), content.width(), secondLines * smallMetrics.height());
        // The branch follows the limit set on the delegate, not the lines counted, so a short
        // second text in a wrapping column is drawn by the wrapping painter too.
        if (m_secondLines > 1)
            paintBoardCardText(painter, under, second, small, m_secondLines);
        else
            drawOneLineText(painter, under, horizontal | Qt::AlignVCenter, second, Qt::ElideRight);
    }
    painter.restore();
}

void TissIssuesDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject guide = index.data(JsonRecordModel::RecordRole).toJsonObject();
    // A guide that is not editable is treated as having no issues, whatever its record holds, and
    // so shows the dash.
    const JsonList issues = tissGuideEditable(guide) ? TissIssuesList::issuesOf(guide.value(u"issues")) : JsonList {};
    painter.save();
    const QFont small = tissSmallFont(option.font);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    if (issues.isEmpty()) {
        painter.setPen(appColors().ink);
        painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("—"));
        painter.restore();
        return;
    }
    // Each issue wrapped at words under the last, its icon beside its first line; the row grows to them all.
    const int lineHeight = metrics.height();
    // Takes off a square icon one line high and a 4 px gap, the same inset paintIssue applies: 200
    // px with 14 px lines leaves 182. The floor of one keeps the width positive in a very narrow
    // column.
    const int textWidth = std::max(1, content.width() - lineHeight - 4);
    QList<int> lines;
    int height = 0;
    for (const QJsonObject& issue : issues) {
        // An issue without a message still counts one line, which its icon needs; a long one stops
        // at twelve.
        lines.append(std::max(1, boardCardTextLines(issue.value(u"message").toString(), small, textWidth, 12)));
        height += lines.last() * lineHeight;
    }
    // Gaps lie only between issues: three of 1, 2 and 1 lines at 14 px take 56 + 2 * 2 = 60. The
    // early return above ensures there is at least one issue here.
    height += int(issues.size() - 1) * issueGap;
    // A block taller than the cell starts at the top edge instead of being centred, so the first
    // issues are the ones that stay in view.
    int top = content.top() + std::max(0, (content.height() - height) / 2);
    for (qsizetype i = 0; i < issues.size(); ++i) {
        paintIssue(painter, QRect(content.left(), top, content.width(), lines.at(i) * lineHeight), small, issues.at(i),
            lines.at(i));
        top += lines.at(i) * lineHeight + issueGap;
    }
    painter.restore();
}

void TissIssuesDelegate::paintIssue(
    QPainter& painter, const QRect& block, const QFont& small, const QJsonObject& issue, int lines) const
{
    const bool blocking = TissIssuesList::isBlocking(issue);
    const int lineHeight = QFontMetrics(small).height();
    painter.drawPixmap(QRect(block.left(), block.top(), lineHeight, lineHeight), iconFor(blocking, lineHeight));
    painter.setPen(blocking ? appColors().danger : appColors().inkMuted);
    paintBoardCardText(
        painter, block.adjusted(lineHeight + 4, 0, 0, 0), issue.value(u"message").toString(), small, lines);
}

QString TissIssuesDelegate::iconName(bool blocking)
{
    return blocking ? QStringLiteral("error_outline") : QStringLiteral("info_outline");
}

// Looks the pixmap up by severity and size and renders it on the first request; painting is const,
// which is why the hash is mutable.
QPixmap TissIssuesDelegate::iconFor(bool blocking, int size) const
{
    const auto key = qMakePair(blocking, size);
    auto cached = m_icons.constFind(key);
    if (cached == m_icons.constEnd()) {
        const QColor color = blocking ? appColors().danger : appColors().inkMuted;
        cached = m_icons.insert(key, themedIcon(iconName(blocking), color).pixmap(size, size));
    }
    return *cached;
}

// The painter below reads this text back by its "on" start and "-disabled" end, so both must
// change together.
QString TissCheckDelegate::stateText(bool ticked, bool enabled)
{
    return QString::fromLatin1(ticked ? "on" : "off") + (enabled ? QString() : QStringLiteral("-disabled"));
}

void TissCheckDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString state = index.data(Qt::DisplayRole).toString();
    if (state.isEmpty())
        return;
    QStyleOptionButton box;
    // An 18 px box centred by height: content from y 0 with height 40 has its centre at 19, so the
    // box starts at 10.
    box.rect = QRect(content.left(), content.center().y() - 9, 18, 18);
    // Text that does not start with "on" is drawn unticked, and only the "-disabled" ending takes
    // the enabled flag away.
    box.state = (state.startsWith(u"on") ? QStyle::State_On : QStyle::State_Off)
        | (state.endsWith(u"-disabled") ? QStyle::State_None : QStyle::State_Enabled);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, option.widget);
}

} // namespace oravela

#include "moc_tiss_table_cells.cpp"
