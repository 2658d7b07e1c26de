/*
 * Paints birthday rows straight from the model's JSON records, without a widget for each row.
 * sizeHint and paint share one text-height function and the same padding and gap, so the text
 * block fits the height asked of the view. Paint draws the box and focus ring first, then the
 * avatar at the left, the name and contact lines in the middle and the date column at the right.
 * The month under the day comes from the delegate, not from the record.
 */
#include "features/patients/widgets/birthday_tile_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/patients/models/birthday_months.h"
#include "features/patients/widgets/patient_avatar_painter.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace oravela {

namespace {

constexpr int birthdayPaddingX = 12;
constexpr int birthdayPaddingY = 10;
constexpr int birthdayAvatar = 40;
constexpr int birthdaySpacing = 12;
constexpr int birthdayDateWidth = 44;
constexpr int birthdayContactIcon = 14;

// Adds the name line and the contact lines, each with 2 px above it: a name of 17 px and two lines
// of 15 px give 17 + 2 * (15 + 2) = 51.
int birthdayTextHeight(const QFont& base, qsizetype lines)
{
    // pixelSize() is -1 for a font set in points, so 14 is used then. Paint picks its name font by
    // the same rule, and the two must stay equal.
    const int name
        = QFontMetrics(pixelFont(base, base.pixelSize() > 0 ? base.pixelSize() : 14, QFont::DemiBold)).height();
    return name + int(lines) * (QFontMetrics(pixelFont(base, 12, QFont::Normal)).height() + 2);
}

} // namespace

QSize BirthdayTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject patient = index.data(JsonRecordModel::RecordRole).toJsonObject();
    const int content
        = std::max(birthdayAvatar, birthdayTextHeight(option.font, BirthdayMonths::contactLines(patient).size()));
    // The width is left at 0, as paint takes it from the view's rectangle. A content of 51 px
    // gives 71 for the first row and 71 + gap for the later ones.
    return { 0, content + 2 * birthdayPaddingY + (index.row() > 0 ? gap : 0) };
}

void BirthdayTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QJsonObject patient = index.data(JsonRecordModel::RecordRole).toJsonObject();
    const QString today = BirthdayMonths::todayMark(patient);
    // Takes off the gap that sizeHint added, so the space between tiles stays unpainted.
    const QRect tile = option.rect.adjusted(0, index.row() > 0 ? gap : 0, 0, 0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(today.isEmpty() ? colors.borderSoft : colors.gold500, 1));
    painter->setBrush(today.isEmpty() ? QColor(Qt::transparent) : withOpacity(colors.gold500, 0.10));
    painter->drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // The tile that Enter opens, for whoever moves through the list with the arrows.
    if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
        painter->setPen(QPen(colors.sage600, 2));
        // Otherwise the ring would fill the tile again with the brush set above.
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), 10, 10);
    }

    const QRectF avatar(
        tile.left() + birthdayPaddingX, tile.center().y() - birthdayAvatar / 2.0, birthdayAvatar, birthdayAvatar);
    QString name = patient.value(u"full_name").toString();
    if (name.isEmpty())
        name = patient.value(u"name").toString();
    paintPatientAvatar(*painter, avatar, name, patient.value(u"photo_url").toString());

    // QRect::right() is the last pixel inside, hence the + 1. In a tile 300 wide starting at 0 it
    // is 299, so the date covers 244 to 287 and leaves 12 px free. The avatar ends at 52, so the
    // texts start at 64 and get 244 - 12 - 64 = 168 px.
    const QRect date(
        tile.right() - birthdayPaddingX - birthdayDateWidth + 1, tile.top(), birthdayDateWidth, tile.height());
    const int left = int(avatar.right()) + birthdaySpacing;
    const int width = date.left() - birthdaySpacing - left;
    const QList<BirthdayMonths::ContactLine> lines = BirthdayMonths::contactLines(patient);
    int y = tile.top() + (tile.height() - birthdayTextHeight(option.font, lines.size())) / 2;
    const QFont nameFont
        = pixelFont(option.font, option.font.pixelSize() > 0 ? option.font.pixelSize() : 14, QFont::DemiBold);
    const QFontMetrics nameMetrics(nameFont);
    int nameWidth = width;
    QSize pill;
    if (!today.isEmpty()) {
        pill = badgePill::size(option.font, today);
        // Room for the mark is taken first, so a long name is cut short and the mark stays whole;
        // the floor of 0 covers a very narrow tile.
        nameWidth = std::max(0, width - pill.width() - 8);
    }
    const QString shownName = nameMetrics.elidedText(patient.value(u"full_name").toString(), Qt::ElideRight, nameWidth);
    painter->setFont(nameFont);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect(left, y, nameWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, shownName);
    if (!today.isEmpty()) {
        // Placed after the text as drawn, not after its reserved width, so the mark follows a
        // short name closely.
        const QRect mark(
            QPoint(left + nameMetrics.horizontalAdvance(shownName) + 8, y + (nameMetrics.height() - pill.height()) / 2),
            pill);
        badgePill::paint(*painter, mark, today, badgeColors(BadgeTone::gold), option.font);
    }
    y += nameMetrics.height();
    const QFont small = pixelFont(option.font, 12, QFont::Normal);
    painter->setFont(small);
    painter->setPen(colors.inkMuted);
    const int lineHeight = QFontMetrics(small).height();
    const int textLeft = left + birthdayContactIcon + 4;
    const int textWidth = std::max(0, width - birthdayContactIcon - 4);
    for (const BirthdayMonths::ContactLine& line : lines) {
        // The same 2 px that birthdayTextHeight counts for each line.
        y += 2;
        painter->drawPixmap(
            QRect(left, y + (lineHeight - birthdayContactIcon) / 2, birthdayContactIcon, birthdayContactIcon),
            iconPixmap(line.icon, colors.inkMuted, birthdayContactIcon, painter->device()->devicePixelRatioF()));
        painter->drawText(QRect(textLeft, y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(line.text, Qt::ElideRight, textWidth));
        y += lineHeight;
    }

    const QFont dayFont = pixelFont(option.font, 22, QFont::Bold);
    const QFont markFont = pixelFont(option.font, 11, QFont::DemiBold);
    const int dayHeight = QFontMetrics(dayFont).height();
    const int markHeight = QFontMetrics(markFont).height();
    // Day and month mark are centred as one block: heights of 27 and 14 in a tile of 71 leave (71
    // - 41) / 2 = 15 px above them.
    const int dateTop = date.top() + (date.height() - dayHeight - markHeight) / 2;
    painter->setPen(colors.gold600);
    painter->setFont(dayFont);
    painter->drawText(
        QRect(date.left(), dateTop, date.width(), dayHeight), Qt::AlignCenter, BirthdayMonths::dayText(patient));
    painter->setFont(markFont);
    painter->drawText(QRect(date.left(), dateTop + dayHeight, date.width(), markHeight), Qt::AlignCenter,
        BirthdayMonths::mark(m_month));
    painter->restore();
}

} // namespace oravela

#include "moc_birthday_tile_delegate.cpp"
