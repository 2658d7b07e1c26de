/*
 * Lays out and paints one patient row: avatar on the left, name and optional subtitle beside it,
 * divider at the bottom. sizeHint() and paint() add up the same line heights, gap and padding, so
 * a change to one must be made in the other or the text no longer fits its row. The model supplies
 * name, subtitle and photo by role, and the delegate keeps no state between rows.
 */
#include "features/patients/widgets/patient_result_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/patients/models/patient_result_model.h"
#include "features/patients/widgets/patient_avatar_painter.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int patientResultPaddingX = 12;
constexpr int patientResultPaddingY = 8;
constexpr int patientResultLineGap = 2;

} // namespace

// Used for measuring and for painting alike, so the height reserved for the subtitle matches the
// font it is drawn in.
QFont PatientResultDelegate::subtitleFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    return font;
}

QSize PatientResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int text = option.fontMetrics.height();
    if (!index.data(PatientResultModel::SubtitleRole).toString().isEmpty())
        text += patientResultLineGap + QFontMetrics(subtitleFont(option.font)).height();
    // The taller of text and avatar counts, plus padding and 1 pixel for the divider. With a name
    // 16 high and a subtitle 14 high: 16 + 2 + 14 = 32, then 32 + 16 + 1 = 49. Without a subtitle
    // the avatar's 24 wins: 41.
    return { option.rect.width(), std::max(text, avatarSize) + 2 * patientResultPaddingY + 1 };
}

void PatientResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QRect rect = option.rect;
    painter->save();
    const bool current = option.state.testFlag(QStyle::State_Selected);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    // The highlighted row gets the stronger tint even when the mouse is over it as well.
    if (current || hovered)
        painter->fillRect(rect, withOpacity(colors.sage500, current ? 0.14 : 0.07));
    // Leaves out the divider's pixel so the content is centred in the rest: a row of 49 has a body
    // of 48, and the avatar starts 12 below its top.
    const int body = rect.height() - 1;
    const QRectF circle(
        rect.left() + patientResultPaddingX, rect.top() + (body - avatarSize) / 2.0, avatarSize, avatarSize);
    paintPatientAvatar(*painter, circle, index.data().toString(), index.data(PatientResultModel::PhotoRole).toString());

    const int textLeft = int(circle.right()) + patientResultPaddingX;
    // In a row 300 wide starting at 0 the text begins at 12 + 24 + 12 = 48 and has 299 - 12 - 48 =
    // 239 pixels; longer names and subtitles end in an ellipsis.
    const int textWidth = rect.right() - patientResultPaddingX - textLeft;
    const QString subtitle = index.data(PatientResultModel::SubtitleRole).toString();
    const QFontMetrics nameMetrics(option.font);
    const QFont small = subtitleFont(option.font);
    const int textHeight
        = nameMetrics.height() + (subtitle.isEmpty() ? 0 : patientResultLineGap + QFontMetrics(small).height());
    int y = rect.top() + (body - textHeight) / 2;
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect(textLeft, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    if (!subtitle.isEmpty()) {
        y += nameMetrics.height() + patientResultLineGap;
        painter->setFont(small);
        painter->setPen(colors.inkMuted);
        painter->drawText(QRect(textLeft, y, textWidth, QFontMetrics(small).height()), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(small).elidedText(subtitle, Qt::ElideRight, textWidth));
    }
    // The last row draws no divider, though its pixel is still part of the height.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colors.borderSoft);
    // The view paints its rows with one painter, so the font and pen set here must not leak into
    // the next row.
    painter->restore();
}

} // namespace oravela

#include "moc_patient_result_delegate.cpp"
