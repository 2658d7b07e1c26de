/*
 * Paints one record line from the roles its model answers and reports the height that line needs.
 * Painting works from the right end inwards: the pill is measured and drawn first, then the
 * trailing text, and each narrows the rectangle left for title and subtitle. The paddings and gaps
 * in paint() and sizeHint() must change together, or texts and pill no longer fit the row.
 */
#include "features/agenda/widgets/agenda_record_line_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/badge_pill.h"
#include "features/agenda/widgets/agenda_record_list_model.h"
#include "features/appointment_detail/agenda_status_chip_view.h"

#include <QIcon>
#include <QPainter>

namespace oravela {

namespace {

constexpr int agendaLinePadding = 10;
constexpr int agendaLineGap = 12;

// The pill's box at the right end of `line`, or an empty box when the line has none.
QRectF agendaLinePill(const QRect& line, const QFont& font, const QModelIndex& index)
{
    const QString text = index.data(agendaPillTextRole).toString();
    if (text.isEmpty())
        return {};
    // Size of a status pill: a text 60 wide and 16 high gives a box of 74 by 24. The 8 added to
    // the height is counted again in sizeHint().
    QSizeF size(QFontMetrics(font).horizontalAdvance(text) + 14, QFontMetrics(font).height() + 8);
    // A valid tone selects the kit's badge, which measures itself and counts the icon.
    // paintAgendaLinePill() makes the same test, so box and drawing match.
    if (index.data(agendaPillToneRole).isValid())
        size = badgePill::size(font, text, !index.data(Qt::DecorationRole).value<QIcon>().isNull());
    return { line.right() - agendaLinePadding - size.width(), line.center().y() - size.height() / 2, size.width(),
        size.height() };
}

void paintAgendaLinePill(QPainter& painter, const QRectF& pill, const QFont& font, const QModelIndex& index)
{
    const QString text = index.data(agendaPillTextRole).toString();
    const QVariant tone = index.data(agendaPillToneRole);
    if (tone.isValid())
        badgePill::paint(painter, pill.toRect(), text, badgeColors(BadgeTone(tone.toInt())), font,
            index.data(Qt::DecorationRole).value<QIcon>());
    else
        paintAgendaStatusPill(painter, pill, text, index.data(agendaPillColorRole).value<QColor>(), false);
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
    const QRectF pill = agendaLinePill(option.rect, option.font, index);
    if (!pill.isEmpty())
        paintAgendaLinePill(*painter, pill, option.font, index);
    QRect texts = option.rect.adjusted(agendaLinePadding, agendaLinePadding, -agendaLinePadding, -agendaLinePadding);
    // The texts end 12 before the pill: a pill starting at 315 leaves them up to 303.
    if (!pill.isEmpty())
        texts.setRight(int(pill.left()) - agendaLineGap);
    painter->setFont(option.font);
    const QString trailing = index.data(agendaTrailingRole).toString();
    if (!trailing.isEmpty()) {
        painter->setPen(colors.inkMuted);
        painter->drawText(texts, Qt::AlignRight | Qt::AlignTop, trailing);
        // Taken off before title and subtitle are elided, so neither runs under the trailing text.
        texts.setRight(texts.right() - metrics.horizontalAdvance(trailing) - agendaLineGap);
    }
    painter->setPen(colors.ink);
    const QVariant titleFont = index.data(Qt::FontRole);
    // Attributes the model's font leaves unset, such as the family, come from the view's font, so
    // a model can answer with just a bold font.
    const QFont title = titleFont.isValid() ? titleFont.value<QFont>().resolve(option.font) : option.font;
    painter->setFont(title);
    painter->drawText(texts, Qt::AlignLeft | Qt::AlignTop,
        QFontMetrics(title).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, texts.width()));
    painter->setFont(option.font);
    const QString subtitle = index.data(agendaSubtitleRole).toString();
    if (!subtitle.isEmpty()) {
        painter->setPen(colors.inkMuted);
        // The offset of one line height plus 2 is the same gap sizeHint() allows between the two
        // texts.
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
    // The larger of the texts and a status pill, plus padding. With a 16 high font, two lines need
    // 34 and give 54; a single line needs 16, but the pill's 24 wins and gives 44.
    return { option.rect.width(), std::max(texts, metrics.height() + 8) + 2 * agendaLinePadding };
}

} // namespace oravela

#include "moc_agenda_record_line_delegate.cpp"
