#pragma once

#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/conversation/message_bubble.h"

#include <QCache>
#include <QPainterPath>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace oravela {

class MessageMediaAddresses;
class MessageThreadModel;

// Where the parts of one bubble row lie, in the row's coordinates.
struct MessageBubbleGeometry
{
    int height = 0;
    QRect dividerPill;
    QRect avatar;
    QRect bubble;
    QRect sender;
    QRect media;
    QRect openButton;
    QRect downloadButton;
    QRect text;
    // The width the text is wrapped at.
    int textWidth = 0;
    // "Ver mais" under a text shown only in part.
    QRect more;
    QRect time;
    QRect delivery;
    QList<QRect> attachments;
    QRect footerAction;
};

// What a point of a row acts on.
struct MessageBubbleHit
{
    enum class Part { none, older, open, download, link, bubble, attachment, footerAction, more };

    Part part = Part::none;
    QString link;
    // The attachment line hit.
    int attachment = -1;
};

// Paints a MessageThreadModel: the day divider, the avatar or its gap, the bubble with the sender, the
// media (a picture, an audio bar, or a file tile) with "Abrir" and "Baixar", the text with its markup and
// links, the time and the delivery mark; and the "older messages" row. Heights are measured once per
// message and width and kept by the model; all widths past the widest bubble's share them. A row not yet
// measured counts as a one-line bubble, so that a long thread opens without working out and laying out
// every message; the view measures rows as they come into view. The guess stays the same for every row,
// so measuring rows in view never moves the rows above them. A text laid out for a measure is kept for the
// paints and hits that follow (a few hundred texts, by what is shown of them, width, font and colours). A
// long text is shown in part behind "Ver mais" (BubbleTextBound), each press showing more of it.
class MessageBubbleDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    MessageBubbleDelegate(const MessageThreadModel& model, MessageMediaAddresses& media, MessageThreadLook look,
        QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // How strongly a highlighted bubble's border is drawn, 0 (not at all) to 1.
    void setHighlightLevel(qreal level) { m_highlightLevel = std::clamp(level, 0.0, 1.0); }
    qreal highlightLevel() const { return m_highlightLevel; }
    // The width of every row (the view's viewport), which bubbles are laid out for.
    void setRowWidth(int width) { m_rowWidth = std::max(1, width); }
    int rowWidth() const { return m_rowWidth; }
    // The widest a bubble grows from now on (a thread whose cap follows its window's width).
    void setMaxBubbleWidth(int width) { m_look.maxBubbleWidth = std::max(96, width); }
    int bubbleWidthCap() const { return m_look.maxBubbleWidth; }
    // The width heights are kept for: the row's, up to where wider rows lay bubbles out alike.
    int measureWidth() const;
    QColor bubbleFill(bool outgoing) const;
    QColor bubbleInk(bool outgoing) const;
    QPainterPath bubbleShape(const QRectF& bubble, bool outgoing) const;
    MessageBubbleGeometry geometryOf(const MessageBubbleContent& content, int width) const;
    bool isMeasured(int row) const;
    // The row's exact height, laid out now unless it was already.
    int measure(int row) const;
    MessageBubbleHit hitAt(const QModelIndex& index, const QRect& rowRect, QPoint point) const;
    // The registry's name of the mark a file's tile shows for its kind.
    QString mediaIconOf(MessageMediaKind kind) const;

    static constexpr int olderRowHeight = 52;
    static constexpr int maxBubbleWidth = 300;

Q_SIGNALS:
    void olderRequested();
    void openRequested(int row);
    void downloadRequested(int row);
    void linkActivated(const QString& address);
    void actionsRequested(int row, QPoint globalPosition);
    void attachmentRequested(int row, int attachment);
    void footerActionRequested(int row);
    // A left click on the bubble outside its links, media and actions.
    void bubbleClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    struct LaidText
    {
        std::unique_ptr<QTextLayout> layout;
        std::unique_ptr<QTextDocument> rich;
        QSize size;
        QList<QPair<QPair<int, int>, QString>> links; // (start, length) → address
        // Only part of the text is shown.
        bool folded = false;
    };

    using SharedLaidText = std::shared_ptr<const LaidText>;

    LaidText layPlainText(const QList<MarkupSpan>& spans, bool revoked, int width) const;
    // A text laid out once for its measure and its paints: kept by what is shown of it, its width, font and
    // colours.
    SharedLaidText laidText(const MessageBubbleContent& content, int width) const;
    // The geometry, and in `text` the text laid out for it, for a caller that draws or hits it next.
    MessageBubbleGeometry layOut(const MessageBubbleContent& content, int width, SharedLaidText& text) const;
    LaidText layRichText(const QString& html, int width) const;
    qsizetype shownLength(const MessageBubbleContent& content) const;
    void showMore(const QModelIndex& index);
    QSize mediaSize(const MessageBubbleContent& content, int width) const;
    QSize pictureSize(const std::optional<QImage>& image, int width) const;
    QString tileLabel(const MessageMediaContent& media) const;
    bool mediaLoading(const MessageBubbleContent& content) const;
    std::optional<QUrl> pictureAddress(const MessageBubbleContent& content) const;
    void paintBubble(QPainter& painter, const QRect& row, const MessageBubbleContent& content, bool focused) const;
    void paintMedia(QPainter& painter, const MessageBubbleGeometry& at, const MessageBubbleContent& content) const;
    void paintOlderRow(QPainter& painter, const QRect& row, bool focused) const;
    int guessedHeight() const;
    QFont bodyFont() const;
    QFont smallFont(int pixels, QFont::Weight weight = QFont::Normal) const;

    const MessageThreadModel& m_model;
    MessageMediaAddresses& m_media;
    MessageThreadLook m_look;
    mutable ContactAvatarPainter m_avatars;
    mutable QCache<QString, QPixmap> m_pictures;
    mutable QCache<QString, SharedLaidText> m_laidTexts;
    // How many times "Ver mais" was pressed, by message.
    QHash<QString, qsizetype> m_morePresses;
    int m_rowWidth = 600;
    qreal m_highlightLevel = 1.0;
    // A one-line bubble's height at a measure width, the height of rows not yet measured.
    mutable std::optional<QPair<int, int>> m_oneLine;
};

} // namespace oravela
