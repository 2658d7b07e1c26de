/*
 * Shows a list of PNG captures as one large picture with thumbnails under it, on a stack of two
 * pages: one for an empty list, one for the rest. setShots decodes the images, rebuilds the
 * thumbnails and calls select, which keeps the index in range and redraws through renderSelection
 * and renderPicture; a click on a thumbnail joins the same path at select. The buttons change no
 * capture here: they emit signals, two of them with the selected index, and the shown list changes
 * when setShots is called again.
 */
#include "features/support_tickets/widgets/ticket_shots_column.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/support_tickets/models/support_ticket_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// The outer size of a thumbnail, border included; thumbStyle takes the border off again.
constexpr int stripHeight = 56;
constexpr int thumbWidth = 76;

QPushButton* iconTextButton(const QString& icon, const QString& label, const QString& name, QWidget* parent)
{
    QPushButton* button = makeTextButton(label, parent);
    button->setIcon(themedIcon(icon, currentAccent().primary));
    button->setObjectName(name);
    return button;
}

// The inner size shrinks as the border grows, so selecting a thumbnail does not move its
// neighbours: selected it is 72 x 52 inside a 2 px border, otherwise 74 x 54 inside 1 px, and both
// come to 76 x 56.
QString thumbStyle(bool selected)
{
    const QColor border = selected ? currentAccent().primary : appColors().border;
    const int width = selected ? 2 : 1;
    // The size inside the border too: with the theme's button rules the strip laid the thumbnails out at their
    // picture's width, narrower than their fixed size.
    return QStringLiteral("QPushButton { border: %1px solid %2; border-radius: 4px; padding: 0; min-width: %3px; "
                          "max-width: %3px; min-height: %4px; max-height: %4px; }")
        .arg(width)
        .arg(border.name())
        .arg(thumbWidth - 2 * width)
        .arg(stripHeight - 2 * width);
}

} // namespace

TicketShotsColumn::TicketShotsColumn(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("ticketShotsColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    // The order fixes the page numbers setShots switches between: 0 is the empty page, 1 the
    // captures. Both pages are built at once because renderSelection touches the buttons of both,
    // whichever is visible.
    m_pages->addWidget(buildEmpty());
    m_pages->addWidget(buildShots());
}

QWidget* TicketShotsColumn::buildEmpty()
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* none = new QLabel(QStringLiteral("Nenhum print anexado."), page);
    none->setTextFormat(Qt::PlainText);
    column->addWidget(none);
    m_photograph = iconTextButton(QStringLiteral("photo_camera"), QStringLiteral("Fotografar uma tela"),
        QStringLiteral("ticketPhotograph"), page);
    connect(m_photograph, &QPushButton::clicked, this, &TicketShotsColumn::captureRequested);
    column->addWidget(m_photograph, 0, Qt::AlignLeft);
    column->addStretch();
    return page;
}

QWidget* TicketShotsColumn::buildShots()
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    m_heading = new QLabel(page);
    m_heading->setObjectName(QStringLiteral("ticketShotsHeading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setProperty("textRole", QStringLiteral("label"));
    column->addWidget(m_heading);
    m_picture = new QLabel(page);
    m_picture->setObjectName(QStringLiteral("ticketShotPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    // With the width ignored, the pixmap's own width does not hold the column open: the layout
    // decides the label's width and renderPicture fits the picture to it.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_picture);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(stripHeight + 8);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    m_strip = scroll;
    auto* strip = new QWidget(scroll);
    m_stripRow = new QHBoxLayout(strip);
    m_stripRow->setContentsMargins(0, 0, 0, 0);
    m_stripRow->setSpacing(6);
    // This stretch stays last: setShots inserts each thumbnail at its index in front of it, which
    // keeps them packed to the left.
    m_stripRow->addStretch();
    scroll->setWidget(strip);
    column->addWidget(scroll);
    auto* actions = new QHBoxLayout;
    m_mark = iconTextButton(QStringLiteral("edit"), QStringLiteral("Marcar"), QStringLiteral("ticketShotMark"), page);
    m_remove
        = iconTextButton(QStringLiteral("delete"), QStringLiteral("Remover"), QStringLiteral("ticketShotRemove"), page);
    m_another = iconTextButton(
        QStringLiteral("photo_camera"), QStringLiteral("Outra tela"), QStringLiteral("ticketShotAnother"), page);
    // m_selected is read at the click, so the button follows the selection without being connected
    // again.
    connect(m_mark, &QPushButton::clicked, this, [this] { Q_EMIT markRequested(m_selected); });
    connect(m_remove, &QPushButton::clicked, this, [this] { Q_EMIT removeRequested(m_selected); });
    connect(m_another, &QPushButton::clicked, this, &TicketShotsColumn::captureRequested);
    actions->addWidget(m_mark);
    actions->addWidget(m_remove);
    actions->addWidget(m_another);
    actions->addStretch();
    column->addLayout(actions);
    column->addStretch();
    return page;
}

void TicketShotsColumn::setShots(const QList<QByteArray>& pngs, bool full)
{
    m_full = full;
    m_pictures.clear();
    for (const QByteArray& png : pngs) {
        QPixmap picture;
        picture.loadFromData(png, "PNG");
        // A PNG that cannot be decoded stays in the list as a null pixmap, so the indexes sent
        // with the signals still match the caller's list.
        m_pictures.append(picture);
    }
    // Deleting a button also takes it out of the row and ends its click connection, so no
    // thumbnail with an index of the former list is left.
    qDeleteAll(m_thumbs);
    m_thumbs.clear();
    if (m_pictures.size() > 1) {
        for (qsizetype i = 0; i < m_pictures.size(); ++i) {
            auto* thumb = new QPushButton(m_strip);
            thumb->setObjectName(QStringLiteral("ticketShotThumb"));
            thumb->setAccessibleName(QStringLiteral("Print %1").arg(i + 1));
            thumb->setFixedSize(thumbWidth, stripHeight);
            thumb->setIcon(QIcon(m_pictures[i]));
            thumb->setIconSize(QSize(thumbWidth - 6, stripHeight - 6));
            // The index is captured by value and stays right because the thumbnails are rebuilt on
            // each setShots.
            connect(thumb, &QPushButton::clicked, this, [this, i] { select(i); });
            m_stripRow->insertWidget(int(i), thumb);
            m_thumbs.append(thumb);
        }
    }
    m_strip->setVisible(m_pictures.size() > 1);
    m_pages->setCurrentIndex(m_pictures.isEmpty() ? 0 : 1);
    m_heading->setText(shotsHeading(m_pictures.size()));
    // The former index is kept where it still fits: with the last of three captures selected (2),
    // a list of two selects 1. This call also brings the new m_full to the buttons.
    select(m_selected);
}

void TicketShotsColumn::select(qsizetype index)
{
    // An empty list is handled apart, as its upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    m_selected = m_pictures.isEmpty() ? 0 : std::clamp<qsizetype>(index, 0, m_pictures.size() - 1);
    renderSelection();
}

void TicketShotsColumn::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    renderSelection();
}

void TicketShotsColumn::setMaxPictureHeight(int height)
{
    // The floor of 80 px keeps the picture visible when the caller works out a very small or
    // negative height.
    m_maxPictureHeight = std::max(80, height);
    renderPicture();
}

void TicketShotsColumn::renderSelection()
{
    for (qsizetype i = 0; i < m_thumbs.size(); ++i) {
        m_thumbs[i]->setStyleSheet(thumbStyle(i == m_selected));
        m_thumbs[i]->setEnabled(!m_submitting);
    }
    m_mark->setEnabled(!m_submitting);
    m_remove->setEnabled(!m_submitting);
    // A full list blocks further captures, while marking and removing stay possible.
    m_another->setEnabled(!m_submitting && !m_full);
    m_photograph->setEnabled(!m_submitting);
    renderPicture();
}

void TicketShotsColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The picture is fitted to the label's width, so a new size of the column needs a new scaling
    // from the stored original.
    renderPicture();
}

void TicketShotsColumn::renderPicture()
{
    // This covers the empty list too, where m_selected is 0 and so is the size.
    if (m_selected >= m_pictures.size() || m_pictures[m_selected].isNull()) {
        m_picture->clear();
        return;
    }
    const QPixmap& picture = m_pictures[m_selected];
    const int width = std::max(1, m_picture->width());
    // The picture takes the label's width unless that makes it too high: 1920 x 1080 in a label
    // 400 wide would need 225 px, so with a limit of 220 it becomes 391 x 220. Small pictures are
    // enlarged by the same rule.
    const QSize fitted = picture.size().scaled(QSize(width, m_maxPictureHeight), Qt::KeepAspectRatio);
    m_picture->setFixedHeight(fitted.height());
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels and then marked with the ratio, so it stays sharp on dense screens:
    // at ratio 2 a fit of 391 x 220 is drawn from 782 x 440 pixels and still takes up 391 x 220.
    QPixmap shown = picture.scaled(fitted * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(ratio);
    m_picture->setPixmap(shown);
}

} // namespace oravela

#include "moc_ticket_shots_column.cpp"
