/*
 * Shows the post's media as a row of tiles with an add button at the end, and turns drags on that
 * row into moves. The SocialMediaList is the single source of order: tiles and drops ask it to
 * remove or move a row, and its row signals make the strip rebuild all its tiles. Nothing is
 * rearranged directly in the layout. The add button and its spinner are created once and outlive
 * each rebuild; a click on the button is only passed on as addRequested.
 */
#include "features/marketing/social/social_media_strip.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/marketing/models/social_media_list.h"
#include "features/marketing/social/social_media_tile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {
constexpr int stripHeight = 96;
}

SocialMediaStrip::SocialMediaStrip(SocialMediaList* media, QWidget* parent)
    : QWidget(parent)
    , m_media(media)
{
    setObjectName(QStringLiteral("socialMediaStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new QLabel(QStringLiteral("Mídia"), this);
    caption->setTextFormat(Qt::PlainText);
    column->addWidget(caption);
    m_hint = new QLabel(QStringLiteral("Arraste para reordenar. A primeira é a capa."), this);
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    column->addWidget(m_hint);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 96 for the button plus 14 to spare, 110 in all; with the vertical bar off, the row scrolls
    // sideways.
    scroll->setFixedHeight(stripHeight + 14);
    m_row = new QWidget(scroll);
    m_row->setAcceptDrops(true);
    // Drops land on the inner row widget, not on the strip, so its events are caught through
    // eventFilter.
    m_row->installEventFilter(this);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(8);
    m_add = new QToolButton(m_row);
    m_add->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_add->setObjectName(QStringLiteral("socialMediaAdd"));
    m_add->setFixedSize(stripHeight, stripHeight);
    m_add->setIconSize({ 24, 24 });
    m_add->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; }").arg(appColors().border.name()));
    m_spinner = new BusySpinner(18, appColors().sage600, m_add);
    // Placed by hand over the button, outside any layout: (96 - 18) / 2 = 39 from the left centres
    // it, and 22 from the top leaves the text below free.
    m_spinner->move((stripHeight - 18) / 2, 22);
    m_spinner->hide();
    connect(m_add, &QToolButton::clicked, this, &SocialMediaStrip::addRequested);
    scroll->setWidget(m_row);
    column->addWidget(scroll);
    setUploading(false);
    // Each tile is given its row number when it is made, so an insertion, removal or move makes
    // the numbers of others outdated. That is why the whole row is rebuilt instead of one tile.
    connect(m_media, &QAbstractItemModel::rowsInserted, this, &SocialMediaStrip::rebuild);
    connect(m_media, &QAbstractItemModel::rowsRemoved, this, &SocialMediaStrip::rebuild);
    connect(m_media, &QAbstractItemModel::rowsMoved, this, &SocialMediaStrip::rebuild);
    rebuild();
}

void SocialMediaStrip::setUploading(bool uploading)
{
    m_add->setText(uploading ? QStringLiteral("Enviando…") : QStringLiteral("Adicionar"));
    m_add->setEnabled(!uploading);
    // The spinner takes the icon's place while the file travels.
    m_add->setIcon(uploading ? QIcon() : themedIcon(u"add_photo_alternate", appColors().sage600));
    m_add->setProperty("iconName", uploading ? QString() : QStringLiteral("add_photo_alternate"));
    m_spinner->setVisible(uploading);
}

// Reads the tiles back from the layout in display order; the add button and the stretch fail the
// cast and are left out.
QList<SocialMediaTile*> SocialMediaStrip::tiles() const
{
    QList<SocialMediaTile*> shown;
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        if (auto* tile = qobject_cast<SocialMediaTile*>(m_rowLayout->itemAt(i)->widget()))
            shown.append(tile);
    }
    return shown;
}

// Takes the old tiles out of the layout first, so tiles() no longer finds them while they wait for
// deletion.
void SocialMediaStrip::rebuild()
{
    for (SocialMediaTile* tile : tiles()) {
        m_rowLayout->removeWidget(tile);
        // Later: the tile may be the one whose button asked for this.
        tile->hide();
        tile->deleteLater();
    }
    m_rowLayout->removeWidget(m_add);
    // What is left here is the stretch from the previous build. Without this, each rebuild would
    // add one more.
    while (QLayoutItem* item = m_rowLayout->takeAt(0))
        delete item;
    const int count = m_media->rowCount();
    for (int row = 0; row < count; ++row) {
        auto* tile = new SocialMediaTile(row, m_media->items()[row], m_media->uploadedPicture(row), m_row);
        // The first tile cannot go left nor the last one right: with three items the pairs are
        // (false, true), (true, true) and (true, false), and a lone item gets (false, false).
        tile->setMovable(row > 0, row + 1 < count);
        connect(
            tile, &SocialMediaTile::removeRequested, m_media, [media = m_media](int at) { media->removeRows(at, 1); });
        connect(tile, &SocialMediaTile::moveRequested, m_media,
            [media = m_media](int from, int to) { media->moveItem(from, to); });
        m_rowLayout->addWidget(tile);
        tile->show();
    }
    m_rowLayout->addWidget(m_add);
    m_rowLayout->addStretch(1);
    // With fewer than two items there is nothing to reorder.
    m_hint->setVisible(count >= 2);
}

// Picks the first tile whose right edge lies beyond x, so a drop in a gap goes to the tile after
// it. If tiles were 96 wide with gaps of 8, the right edges would be 95, 199 and 303, and x = 100
// would give row 1. Past the last tile, over the add button for instance, the last row is meant.
int SocialMediaStrip::dropRowAt(int x) const
{
    const QList<SocialMediaTile*> shown = tiles();
    for (SocialMediaTile* tile : shown) {
        if (x < tile->geometry().right())
            return tile->row();
    }
    return int(shown.size()) - 1;
}

bool SocialMediaStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_row)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // Enter and move events both derive from QDropEvent in Qt, so one cast serves the two.
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasFormat(SocialMediaTile::dragFormat)) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        bool read = false;
        // The dragged tile's row travels as decimal text. Data that is missing or not a number
        // leaves read false, and the event goes on to the default handling.
        const int from = drop->mimeData()->data(SocialMediaTile::dragFormat).toInt(&read);
        if (read) {
            m_media->moveItem(from, dropRowAt(drop->position().toPoint().x()));
            drop->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_social_media_strip.cpp"
