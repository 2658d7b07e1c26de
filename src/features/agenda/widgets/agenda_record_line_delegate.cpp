#include "features/agenda/widgets/agenda_record_line_delegate.h"

#include "core/theme/app_colors.h"
#include "features/agenda/widgets/agenda_record_list_model.h"
#include "features/agenda/widgets/agenda_status_chip.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int agendaLinePadding = 10;
constexpr int agendaLineGap = 12;

// The pill's box at the right end of `line`, or an empty box when the line has none.
QRectF agendaLinePill(const QRect& line, const QFontMetrics& metrics, const QString& text)
{
    if (text.isEmpty())
        return {};
    const double width = metrics.horizontalAdvance(text) + 14;
    const double height = metrics.height() + 8;
    return { line.right() - agendaLinePadding - width, line.center().y() - height / 2, width, height };
}

} // namespace

void AgendaRecordLineDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, colors.borderSoft);
    const QFontMetrics metrics(option.font);
    const QRectF pill = agendaLinePill(option.rect, metrics, index.data(agendaPillTextRole).toString());
    if (!pill.isEmpty())
        paintAgendaStatusPill(*painter, pill, index.data(agendaPillTextRole).toString(),
            index.data(agendaPillColorRole).value<QColor>(), false);
    QRect texts = option.rect.adjusted(agendaLinePadding, agendaLinePadding, -agendaLinePadding, -agendaLinePadding);
    if (!pill.isEmpty())
        texts.setRight(int(pill.left()) - agendaLineGap);
    painter->setFont(option.font);
    const QString trailing = index.data(agendaTrailingRole).toString();
    if (!trailing.isEmpty()) {
        painter->setPen(colors.inkMuted);
        painter->drawText(texts, Qt::AlignRight | Qt::AlignTop, trailing);
        texts.setRight(texts.right() - metrics.horizontalAdvance(trailing) - agendaLineGap);
    }
    painter->setPen(colors.ink);
    const QString title = index.data(Qt::DisplayRole).toString();
    painter->drawText(texts, Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(title, Qt::ElideRight, texts.width()));
    const QString subtitle = index.data(agendaSubtitleRole).toString();
    if (!subtitle.isEmpty()) {
        painter->setPen(colors.inkMuted);
        painter->drawText(texts.adjusted(0, metrics.height() + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
            metrics.elidedText(subtitle, Qt::ElideRight, texts.width()));
    }
    painter->restore();
}

QSize AgendaRecordLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(option.font);
    const bool twoLines = !index.data(agendaSubtitleRole).toString().isEmpty();
    const int texts = metrics.height() * (twoLines ? 2 : 1) + (twoLines ? 2 : 0);
    return { option.rect.width(), std::max(texts, metrics.height() + 8) + 2 * agendaLinePadding };
}

} // namespace oravela

#include "moc_agenda_record_line_delegate.cpp"
