/*
 * Draws a list row with an eye icon at its right end and reports clicks on it through
 * previewClicked. Painting, clicks and the tooltip all take the eye's place from eyeRect, so what
 * is seen and what reacts stay together. Whatever does not concern the eye goes on to
 * QStyledItemDelegate.
 */
#include "features/medical_records/widgets/diary_preview_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace oravela {

namespace {

constexpr int eyeBox = 32;
constexpr int eyeIcon = 18;

} // namespace

DiaryPreviewRowDelegate::DiaryPreviewRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// A row at 0,0 of 300 by 40 has right() 299 and centre y 19, so the box is 32 by 32 at 267,3.
QRect DiaryPreviewRowDelegate::eyeRect(const QRect& row)
{
    return QRect(row.right() - eyeBox, row.center().y() - eyeBox / 2, eyeBox, eyeBox);
}

void DiaryPreviewRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem text(option);
    // In that 300 wide row the text ends at x 263, just short of the eye's box at 267.
    text.rect.setRight(option.rect.right() - eyeBox - 4);
    text.features &= ~QStyleOptionViewItem::WrapText;
    text.textElideMode = Qt::ElideRight;
    QStyledItemDelegate::paint(painter, text, index);
    const QRect eye = eyeRect(option.rect);
    const QPixmap icon = iconPixmap(u"visibility", appColors().inkMuted, eyeIcon);
    painter->drawPixmap(eye.center() - QPoint(eyeIcon / 2, eyeIcon / 2), icon);
}

// Adds the width that paint takes from the text, and keeps the row at least as tall as the eye:
// 200 by 24 becomes 236 by 32.
QSize DiaryPreviewRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem text(option);
    text.features &= ~QStyleOptionViewItem::WrapText;
    const QSize size = QStyledItemDelegate::sizeHint(text, index);
    return QSize(size.width() + eyeBox + 4, std::max(size.height(), eyeBox));
}

bool DiaryPreviewRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // The type is tested before the cast because key events arrive here as well.
    if (press || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && eyeRect(option.rect).contains(mouse->position().toPoint())) {
            if (event->type() == QEvent::MouseButtonRelease)
                Q_EMIT previewClicked(index);
            // The press is consumed too, so the base class does not act on it; the signal waits
            // for the release.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool DiaryPreviewRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && eyeRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Visualizar"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace oravela

#include "moc_diary_preview_row_delegate.cpp"
