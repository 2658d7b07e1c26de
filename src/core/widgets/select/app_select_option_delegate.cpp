/*
 * Draws and measures one row of an option list from the roles of the model behind it. sizeHint and
 * paint both go through layoutFor, so a row is painted with the same rectangles it was measured
 * with. layoutFor places the check, dot, avatar and badge first and gives the label what is left
 * between them; the label's height comes from a cache. A part that a row lacks keeps a null
 * rectangle, which paint skips.
 */
#include "core/widgets/select/app_select_option_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_select_option_model.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 10;
constexpr int kGap = 8;
constexpr int kAvatar = 24;
constexpr int kDot = 12;
constexpr int kCheck = 16;

QFont labelFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(14);
    return font;
}

QFont badgeFont(const QFont& base)
{
    QFont font = base;
    font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    return font;
}

// An empty result means no badge: a subtitle that repeats the label would only show the same text
// twice.
QString badgeText(const QModelIndex& index)
{
    const QString subtitle = index.data(AppSelectOptionModel::SubtitleRole).toString();
    return subtitle == index.data().toString() ? QString() : subtitle;
}

} // namespace

AppSelectOptionDelegate::AppSelectOptionDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

int AppSelectOptionDelegate::labelHeight(const QString& label, int width, const QFont& font) const
{
    // The key leaves out the font, so the remembered heights hold as long as one delegate is asked
    // with one label font. Entries stay for the delegate's lifetime.
    const QPair<QString, int> key(label, width);
    const auto it = m_labelHeights.constFind(key);
    if (it != m_labelHeights.constEnd())
        return *it;
    // The height of 100000 lets the wrapped text grow downwards freely, and the width is at least
    // 1 even when the other parts use up the row.
    const int height
        = QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, label).height();
    m_labelHeights.insert(key, height);
    return height;
}

AppSelectOptionDelegate::Layout AppSelectOptionDelegate::layoutFor(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Layout layout;
    const QRect area = option.rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    double left = area.left();
    // QRect::right() is the last pixel inside, hence the + 1. In a row 300 wide at x 0 the area
    // runs from 12 to 288; a check takes 272 to 288 and the label then ends at 264 at the latest.
    double right = area.right() + 1;
    // The middle of the first 24 pixels, not of the row: the small parts stay at the top when the
    // label wraps.
    const double middle = area.top() + 12;
    if (index.data(AppSelectOptionModel::SelectedRole).toBool()) {
        layout.check = QRectF(right - kCheck, middle - kCheck / 2.0, kCheck, kCheck);
        right -= kCheck + kGap;
    }
    if (index.data(AppSelectOptionModel::ColorRole).isValid()) {
        layout.dot = QRectF(left, middle - kDot / 2.0, kDot, kDot);
        left += kDot + kGap;
    }
    if (index.data(AppSelectOptionModel::ShowAvatarRole).toBool()) {
        layout.avatar = QRectF(left, middle - kAvatar / 2.0, kAvatar, kAvatar);
        left += kAvatar + kGap;
    }
    const QString badge = badgeText(index);
    if (!badge.isEmpty()) {
        const QFontMetrics metrics(badgeFont(option.font));
        // The text gets 8 pixels on each side. The cap at half of the room left keeps a long
        // subtitle from squeezing out the label.
        const double width = std::min<double>(metrics.horizontalAdvance(badge) + 16, (right - left) / 2);
        layout.badge = QRectF(right - width, middle - (metrics.height() + 6) / 2.0, width, metrics.height() + 6);
        right -= width + kGap;
    }
    const int width = int(right - left);
    const int height = labelHeight(index.data().toString(), width, labelFont(option.font));
    // A single line is centred in the 24 pixels (one 17 high starts 3.5 down); a label taller than
    // 24 starts at the top.
    layout.label = QRectF(left, area.top() + std::max(0.0, (24 - height) / 2.0), width, height);
    return layout;
}

QSize AppSelectOptionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Layout layout = layoutFor(option, index);
    // A label 17 high ends at 20.5, which counts as 24 and gives a row of 44, or 48 under a
    // minimum of 48. A label 51 high gives 71.
    const int content = std::max(24, int(std::ceil(layout.label.bottom() - option.rect.top() - kPadY)));
    return { option.rect.width(), std::max(m_minimumRowHeight, content + 2 * kPadY) };
}

void AppSelectOptionDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const Layout layout = layoutFor(option, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The keyboard's row (a list with the focus) shows as the mouse's does; on the chosen row, as a ring.
    const bool keyboardRow = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    // The chosen row is tested first, so its highlight is not replaced by the hover colour.
    if (index.data(AppSelectOptionModel::SelectedRole).toBool()) {
        painter->fillRect(option.rect, withOpacity(currentAccent().secondaryContainer, 0.4));
        if (keyboardRow) {
            painter->setPen(QPen(colors.sage600, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 4, 4);
        }
    } else if (keyboardRow || (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))) {
        painter->fillRect(option.rect, colors.sage50);
    }
    if (!layout.dot.isNull()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(index.data(AppSelectOptionModel::ColorRole).value<QColor>());
        painter->drawEllipse(layout.dot);
    }
    if (!layout.avatar.isNull())
        paintAvatar(*painter, layout.avatar, index.data().toString(),
            index.data(AppSelectOptionModel::AvatarUrlRole).toString());
    painter->setFont(labelFont(option.font));
    painter->setPen(colors.ink);
    // Font and word wrap must match those in labelHeight, or the text would not fit its measured
    // rectangle.
    painter->drawText(layout.label, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    if (!layout.badge.isNull()) {
        painter->setPen(QPen(colors.borderSoft, 1));
        painter->setBrush(colors.background);
        painter->drawRoundedRect(layout.badge.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter->setFont(badgeFont(option.font));
        painter->setPen(colors.inkMuted);
        const QString badge = badgeText(index);
        // Takes off the same 16 pixels that layoutFor added, so the text is shortened only when
        // the badge was capped.
        painter->drawText(layout.badge.adjusted(8, 0, -8, 0), Qt::AlignCenter,
            painter->fontMetrics().elidedText(badge, Qt::ElideRight, int(layout.badge.width() - 16)));
    }
    if (!layout.check.isNull())
        painter->drawPixmap(layout.check.toRect(), appIconPixmap(AppIconKind::check, colors.sage800, kCheck));
    painter->restore();
}

} // namespace oravela

#include "moc_app_select_option_delegate.cpp"
