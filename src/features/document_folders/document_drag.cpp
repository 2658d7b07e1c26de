/*
 * Turns a long press on a widget into a drag of a folder or template, and packs the dragged item
 * into mime data that a drop target can read back. An event filter on the source asks pickAt what
 * was pressed and starts a timer; if the press survives it, startDrag shows the raised card and
 * runs the drag between two calls of the fade hook. m_hold carries the state: while it is set the
 * press still counts, and clearing it calls the drag off. documentDragMime and documentDragItemOf
 * must agree on format and keys.
 */
#include "features/document_folders/document_drag.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"

#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <chrono>
#include <memory>

namespace oravela {

namespace {

const QString documentDragMimeType = QStringLiteral("application/x-oravela-document-item");
constexpr std::chrono::milliseconds documentDragHold { 500 };

// The label is cut at 240 px and padded by 16 px at each side and 10 px above and below: a text
// 100 px wide and 16 px high gives a 132 by 36 card. The outline is inset by 1 px so that its
// stroke is not clipped.
QPixmap raisedCard(const QString& label, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString text = metrics.elidedText(label, Qt::ElideRight, 240);
    const QSize size(metrics.horizontalAdvance(text) + 32, metrics.height() + 20);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 8, 8);
    painter.fillPath(card, appColors().surface);
    painter.setPen(QPen(appColors().border, 1));
    painter.drawPath(card);
    painter.setFont(font);
    painter.setPen(appColors().ink);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return pixmap;
}

// Starts the drag once the press was held long enough; a release or a move away before that is a click.
class DocumentDragSource : public QObject
{
public:
    DocumentDragSource(QWidget* source, DocumentDragSourceHooks hooks)
        : QObject(source)
        , m_source(source)
        , m_hooks(std::move(hooks))
    {
        source->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_source)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            press(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            // The distance is the sum of both axes: a move of 6 and 6 makes 12 and keeps the hold,
            // 6 and 7 makes 13 and ends it.
            if (m_hold
                && (static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_pressedAt).manhattanLength() > 12)
                m_hold.reset();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::Leave:
        case QEvent::Hide:
            m_hold.reset();
            break;
        default:
            break;
        }
        // Events are only watched, never consumed, so the source still gets its clicks and
        // selection.
        return false;
    }

private:
    void press(const QMouseEvent& event)
    {
        // Any new press ends the previous hold, even one with another button or on a spot with
        // nothing to drag.
        m_hold.reset();
        if (event.button() != Qt::LeftButton || !m_hooks.pickAt)
            return;
        m_pick = m_hooks.pickAt(event.position().toPoint());
        if (!m_pick)
            return;
        m_pressedAt = event.globalPosition().toPoint();
        // Out of the timer's own call: the drag runs an event loop of its own.
        m_hold = readProvider(appClockProvider).start(documentDragHold, TimerRepeat::once, [this] {
            QMetaObject::invokeMethod(
                this, [this] { startDrag(); }, Qt::QueuedConnection);
        });
    }

    void startDrag()
    {
        // The call was queued, so a release may have been handled after the timer fired; m_hold is
        // then empty and no drag begins.
        if (!m_hold || !m_pick)
            return;
        m_hold.reset();
        if (!m_source || !m_source->isVisible())
            return;
        // Copied to the stack because exec() runs a nested event loop, in which this object and
        // its m_pick may be destroyed.
        const DocumentDragPick pick = *m_pick;
        auto* drag = new QDrag(m_source);
        drag->setMimeData(documentDragMime(pick.item));
        const QPixmap card = raisedCard(pick.label, m_source->font());
        drag->setPixmap(card);
        drag->setHotSpot(QPoint(card.width() / 2, card.height() / 2));
        if (m_hooks.fade)
            m_hooks.fade(pick.item, true);
        const QPointer<QObject> self = this;
        drag->exec(Qt::MoveAction);
        // The drop may have rebuilt the explorer, taking the source with it.
        if (self && m_hooks.fade)
            m_hooks.fade(pick.item, false);
    }

    QPointer<QWidget> m_source;
    DocumentDragSourceHooks m_hooks;
    std::optional<DocumentDragPick> m_pick;
    QPoint m_pressedAt;
    std::unique_ptr<ClockTimer> m_hold;
};

} // namespace

// The caller owns the result until it hands it on, as startDrag does to QDrag. A folder "42"
// becomes {"id":"42","is_folder":true}.
QMimeData* documentDragMime(const DocumentDragItem& item)
{
    auto* mime = new QMimeData;
    const QJsonObject payload { { "id", item.id }, { "is_folder", item.isFolder } };
    mime->setData(documentDragMimeType, QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return mime;
}

// Malformed JSON parses to an empty object and so ends as nullopt, like a missing, empty or
// non-text id. A missing "is_folder" reads as false, meaning a template.
std::optional<DocumentDragItem> documentDragItemOf(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(documentDragMimeType))
        return std::nullopt;
    const QJsonObject payload = QJsonDocument::fromJson(mime->data(documentDragMimeType)).object();
    const QJsonValue id = payload.value(u"id");
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    return DocumentDragItem { id.toString(), payload.value(u"is_folder").toBool() };
}

void makeDocumentDragSource(QWidget* source, DocumentDragSourceHooks hooks)
{
    // Not leaked: the helper makes itself a child of the source and is deleted with it.
    new DocumentDragSource(source, std::move(hooks));
}

void makeDocumentDraggable(QWidget* tile, DocumentDragItem item, QString label)
{
    DocumentDragSourceHooks hooks;
    // The whole tile is one item, so the position of the press is ignored.
    hooks.pickAt = [pick = DocumentDragPick { std::move(item), std::move(label) }](QPoint) { return pick; };
    // The hooks live in a child of the tile: while they run, the tile is there.
    hooks.fade = [tile](const DocumentDragItem&, bool on) {
        if (!on) {
            // The widget owns its effect, so setting null deletes the faded one and restores
            // normal drawing.
            tile->setGraphicsEffect(nullptr);
            return;
        }
        auto* fade = new QGraphicsOpacityEffect(tile);
        fade->setOpacity(0.4);
        tile->setGraphicsEffect(fade);
    };
    makeDocumentDragSource(tile, std::move(hooks));
}

} // namespace oravela
