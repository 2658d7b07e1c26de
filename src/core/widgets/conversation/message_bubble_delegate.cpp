/*
 * Lays out, measures, paints and hit-tests the rows of a message thread. layOut turns a message
 * into rectangles relative to its row, and painting, clicks, tooltips and measuring all go through
 * it, so what is drawn and what can be clicked agree as long as they use the same m_rowWidth. Laid
 * texts and scaled pictures are cached here, while row heights are kept in the model under
 * measureWidth. Rows without a kept height get a one-line guess in sizeHint until measure has run
 * for them. editorEvent turns the part found by hitAt into a signal, except for the "Ver mais"
 * line, which showMore handles here.
 */
#include "core/widgets/conversation/message_bubble_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/conversation/bubble_text_bound.h"
#include "core/widgets/conversation/conversation_links.h"
#include "core/widgets/conversation/message_media_addresses.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/foundation/outside_text_document.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>

namespace oravela {

namespace {

constexpr int bubbleSide = 8; // free space at the row's edges
// Kept free beside a bubble when its width comes from maxBubbleWidth; a bubble sized by its share
// of the row doesn't reserve it.
constexpr int bubbleFreeMargin = 48;
constexpr int bubbleAvatarSide = 28;
constexpr int bubblePictureLeast = 48; // above bubbleMediaLineHeight: drawn as a picture
constexpr int bubbleMediaLineHeight = 36;
constexpr int bubbleActionHeight = 24;
// The 14 pixel icon drawn before a deleted message's text, and a gap of 4.
constexpr int bubbleRevokedIcon = 18;
constexpr int bubbleAttachmentHeight = 22;
constexpr int bubbleMoreHeight = 20;

// Blended anew on each call, so a change of theme colours shows at the next paint.
QColor incomingBubbleColor() { return blendColor(appColors().surface, appColors().ink, 0.06); }

QString bubbleMediaIcon(MessageMediaKind kind, bool outlined)
{
    switch (kind) {
    case MessageMediaKind::image:
        return QStringLiteral("image");
    case MessageMediaKind::video:
        return outlined ? QStringLiteral("videocam_outline") : QStringLiteral("videocam");
    case MessageMediaKind::audio:
        return outlined ? QStringLiteral("music_note_outline") : QStringLiteral("graphic_eq");
    case MessageMediaKind::file:
        break;
    }
    return outlined ? QStringLiteral("description_outline") : QStringLiteral("description");
}

// A three-quarter arc standing for work in progress.
// The keyboard's ring: inside the shape, so the row's edge never cuts it.
void paintBubbleFocus(QPainter& painter, const QRect& shape, qreal radius)
{
    painter.save();
    painter.setPen(QPen(currentAccent().primary, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(shape).adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

// Draws three quarters of a circle from the top; Qt counts arc angles in sixteenths of a degree.
// The pen and brush stay on the painter afterwards, so whatever is drawn next has to set its own.
void paintBubbleSpinner(QPainter& painter, const QRect& box, int size)
{
    const QRectF arc(box.center().x() - size / 2.0, box.center().y() - size / 2.0, size, size);
    painter.setPen(QPen(appColors().inkMuted, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(arc.adjusted(1, 1, -1, -1), 90 * 16, 270 * 16);
}

// Addresses written in a text, without the punctuation that usually ends a sentence after them.
QList<QPair<QPair<int, int>, QString>> bubbleLinksIn(const QString& text)
{
    // Static, so the pattern is built once. It takes http and https in any letter case and runs to
    // the next space, angle bracket or double quote.
    static const QRegularExpression address(
        QStringLiteral(R"(https?://[^\s<>"]+)"), QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QPair<int, int>, QString>> links;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString found = match.captured(0);
        // Trims repeatedly from the end, so an address followed by ")." loses both characters.
        while (!found.isEmpty() && QStringLiteral(".,;:!?)]}'").contains(found.back()))
            found.chop(1);
        // The range starts where the match starts and has the trimmed length. It refers to the
        // text before long runs are broken; layPlainText moves it afterwards.
        if (!found.isEmpty())
            links.append({ { int(match.capturedStart()), int(found.size()) }, found });
    }
    return links;
}

QString bubbleActionLabel(bool download) { return download ? QStringLiteral("Baixar") : QStringLiteral("Abrir"); }

QString bubbleMoreLabel() { return QStringLiteral("Ver mais"); }

} // namespace

// Inserts into the two caches name no cost, so 48 and 256 count entries: scaled pictures and laid
// texts. The media addresses are taken by a non-const reference because painting asks them to
// fetch.
MessageBubbleDelegate::MessageBubbleDelegate(
    const MessageThreadModel& model, MessageMediaAddresses& media, MessageThreadLook look, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_media(media)
    , m_look(std::move(look))
    , m_avatars(currentImageCache())
    , m_pictures(48)
    , m_laidTexts(256)
{
}

// The font both text layouts use; its key is also part of the cache key in laidText, so a change
// of the application font leads to new layouts.
QFont MessageBubbleDelegate::bodyFont() const
{
    QFont font;
    font.setPixelSize(14);
    return font;
}

QFont MessageBubbleDelegate::smallFont(int pixels, QFont::Weight weight) const
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

MessageBubbleDelegate::LaidText MessageBubbleDelegate::layRichText(const QString& html, int width) const
{
    LaidText laid;
    laid.rich = std::make_unique<OutsideTextDocument>();
    laid.rich->setDefaultFont(bodyFont());
    // A document has a margin of its own by default. Without it the text starts exactly at the
    // rectangle layOut gives it, and anchors are found at the same offsets.
    laid.rich->setDocumentMargin(0);
    laid.rich->setHtml(html);
    // The width has to be set before the size is read, since the height depends on where lines
    // wrap. The ideal width then lets a short text have a narrower bubble.
    laid.rich->setTextWidth(width);
    laid.size = QSize(std::min(width, qCeil(laid.rich->idealWidth())), qCeil(laid.rich->size().height()));
    return laid;
}

namespace {

// The mention colour is fixed into the format here, which is why laidText has the accent colour in
// its key.
QTextCharFormat bubbleSpanFormat(MarkupSpan::Style style)
{
    QTextCharFormat format;
    switch (style) {
    case MarkupSpan::Style::bold:
        format.setFontWeight(QFont::Bold);
        break;
    case MarkupSpan::Style::italic:
        format.setFontItalic(true);
        break;
    case MarkupSpan::Style::strike:
        format.setFontStrikeOut(true);
        break;
    case MarkupSpan::Style::mono:
        format.setFontFamilies({ QStringLiteral("monospace") });
        break;
    case MarkupSpan::Style::mention:
        format.setFontWeight(QFont::Bold);
        format.setForeground(currentAccent().primary);
        break;
    case MarkupSpan::Style::plain:
        break;
    }
    return format;
}

// A range of the text before its runs were broken, in the broken text.
QPair<int, int> brokenRange(const BrokenRuns& broken, qsizetype start, qsizetype length)
{
    // Breaks added inside the range lengthen it, and one added right after it doesn't: for start
    // 10 and length 5, if the last character moves from 14 to 15, the result is start 10 and
    // length 6. The length must be at least 1, which the callers ensure by leaving out empty spans
    // and links.
    const qsizetype from = broken.placeOf(start);
    return { int(from), int(broken.placeOf(start + length - 1) + 1 - from) };
}

} // namespace

// Joins the spans into one string with format ranges, breaks long runs, then places the lines one
// under another. A revoked message ignores its spans and gets the fixed notice, without links.
MessageBubbleDelegate::LaidText MessageBubbleDelegate::layPlainText(
    const QList<MarkupSpan>& spans, bool revoked, int width) const
{
    LaidText laid;
    QString text;
    QList<QTextLayout::FormatRange> ranges;
    if (revoked) {
        text = QStringLiteral("Mensagem apagada");
        QTextCharFormat format;
        format.setFontItalic(true);
        format.setForeground(appColors().inkMuted);
        ranges.append({ 0, int(text.size()), format });
    } else {
        for (const MarkupSpan& span : spans) {
            // The range is added before the text, while the text's length is still the span's
            // start: after a plain "Oi ", a mention "Ana" gets start 3 and length 3.
            if (span.style != MarkupSpan::Style::plain && !span.text.isEmpty())
                ranges.append({ int(text.size()), int(span.text.size()), bubbleSpanFormat(span.style) });
            text += span.text;
        }
        // Searched in the joined text, so an address that runs across two spans is found whole.
        laid.links = bubbleLinksIn(text);
        for (const auto& link : laid.links) {
            QTextCharFormat format;
            format.setForeground(m_look.accent.darker(120));
            format.setFontUnderline(true);
            ranges.append({ link.first.first, link.first.second, format });
        }
    }
    // Without text there is no layout and the size stays empty, so layOut gives the text no
    // rectangle. Users of the result must test the layout pointer.
    if (text.isEmpty())
        return laid;
    // A text layout breaks lines only at the line separator, and looks for a line's end across the whole of
    // an unbroken word: long ones get places to break.
    text.replace(u'\n', QChar::LineSeparator);
    // Replacing line breaks above is one character for one and leaves positions alone. Breaking
    // runs may shift them, so formats and links are moved to the new text before they are used.
    const BrokenRuns broken = brokenLongRuns(text);
    for (QTextLayout::FormatRange& range : ranges) {
        const QPair<int, int> moved = brokenRange(broken, range.start, range.length);
        range.start = moved.first;
        range.length = moved.second;
    }
    // Just the range moves. The address itself keeps its original characters, so what is opened
    // holds none of the added breaks.
    for (auto& link : laid.links)
        link.first = brokenRange(broken, link.first.first, link.first.second);
    laid.layout = std::make_unique<QTextLayout>(broken.text, bodyFont());
    laid.layout->setFormats(ranges);
    QTextOption option;
    // A word wider than the bubble is split instead of running past its edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout->setTextOption(option);
    laid.layout->beginLayout();
    qreal y = 0;
    qreal widest = 0;
    // Lines are placed relative to the text's own corner, and the widest natural width decides the
    // size: with 284 available and a widest line of 61.3, the text is 62 wide.
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    laid.layout->endLayout();
    laid.size = QSize(qCeil(widest), qCeil(y));
    return laid;
}

// Presses are counted by message id, so an opened text stays open when its row number changes. An
// id that was never pressed counts as 0.
qsizetype MessageBubbleDelegate::shownLength(const MessageBubbleContent& content) const
{
    return BubbleTextBound::shownAfter(m_morePresses.value(content.id));
}

// Answers a text laid out for this width, from the cache when an equal one was laid before. The
// width, the font, the colours and the shown text make up the key, so a change in one of them
// leads to a new layout instead of a stale one.
MessageBubbleDelegate::SharedLaidText MessageBubbleDelegate::laidText(
    const MessageBubbleContent& content, int width) const
{
    const bool rich = !content.richHtml.isEmpty() && !content.revoked;
    // Only what is shown goes into the key: a long message costs its shown part on every paint, not all of it.
    QString key = QString::number(width) + (content.revoked ? u'r' : (rich ? u'h' : u't')) + bodyFont().key() + u'|'
        + QString::number(currentAccent().primary.rgba(), 16) + u'|' + QString::number(appColors().inkMuted.rgba(), 16);
    FoldedHtml html;
    FoldedSpans spans;
    if (rich) {
        html = foldedBubbleHtml(content.richHtml, shownLength(content));
        key += u'|' + html.html;
    } else if (!content.revoked) {
        spans = foldedMarkupSpans(content.text, shownLength(content));
        // Style and length go before each span's text so that different splits get different keys:
        // "ab" and "c" give lengths 2 and 1, while "a" and "bc" give 1 and 2.
        for (const MarkupSpan& span : spans.spans)
            key += u'|' + QString::number(int(span.style)) + u':' + QString::number(span.text.size()) + u':'
                + span.text;
    }
    if (const SharedLaidText* kept = m_laidTexts.object(key))
        return *kept;
    LaidText laid = rich ? layRichText(html.html, width) : layPlainText(spans.spans, content.revoked, width);
    laid.folded = rich ? html.folded : spans.folded;
    auto shared = std::make_shared<const LaidText>(std::move(laid));
    // The cache holds a shared pointer of its own. The one returned keeps the text alive for the
    // caller even if the cache drops the entry while it is being painted.
    m_laidTexts.insert(key, new SharedLaidText(shared));
    return shared;
}

// Empty for anything but a picture, for a picture whose address isn't known yet, and for an
// address that conversationOpenableAddress turns down.
std::optional<QUrl> MessageBubbleDelegate::pictureAddress(const MessageBubbleContent& content) const
{
    if (!content.media || content.media->kind != MessageMediaKind::image)
        return std::nullopt;
    const std::optional<QString> address = m_media.address(content.media->storedFileId);
    return address ? conversationOpenableAddress(*address) : std::nullopt;
}

QString MessageBubbleDelegate::tileLabel(const MessageMediaContent& media) const
{
    // Only a picture that could not be shown stands as a tile.
    if (media.kind == MessageMediaKind::image && !media.unavailableText.isEmpty())
        return media.unavailableText;
    return media.label;
}

// Loading here means waiting for the file's address. Once that is known this is false, even while
// a picture's bytes are still on their way.
bool MessageBubbleDelegate::mediaLoading(const MessageBubbleContent& content) const
{
    return content.media && m_media.isLoading(content.media->storedFileId)
        && !m_media.address(content.media->storedFileId);
}

// The message must carry media. For pictures the height also tells paintMedia what to draw: 36
// stands for a tile or a bare spinner, anything taller for a picture box.
QSize MessageBubbleDelegate::mediaSize(const MessageBubbleContent& content, int width) const
{
    const MessageMediaContent& media = *content.media;
    if (media.kind == MessageMediaKind::image) {
        const std::optional<QString> address = m_media.address(media.storedFileId);
        // A picture counts as failed when its address could not be had, when the address can't be
        // opened, or, below, when the cache answers with a null image.
        bool failed = m_media.hasFailed(media.storedFileId) || (address && !conversationOpenableAddress(*address));
        std::optional<QImage> image;
        if (const std::optional<QUrl> picture = pictureAddress(content); picture && currentImageCache()) {
            image = currentImageCache()->imageFor(*picture);
            failed = failed || (image && image->isNull());
        }
        // While its address is on the way a picture of its own shape is only a spinner.
        if (!failed && m_look.pictureOwnShape && mediaLoading(content))
            return { std::min(width, bubbleMediaLineHeight), bubbleMediaLineHeight };
        if (!failed)
            return pictureSize(image, width);
        // A picture that names its failure keeps its box and says so inside it.
        if (!media.unavailableText.isEmpty())
            return pictureSize(std::nullopt, width);
    }
    if (media.kind == MessageMediaKind::audio)
        return { std::min(240, width), bubbleMediaLineHeight };
    // A failed picture without a text of its own ends up here too. The label gets 64 pixels more
    // than its width, for the icon before it and the mark after it: a label of 100 makes a tile of
    // 164, or the full width if that is less.
    const int label = QFontMetrics(smallFont(13)).horizontalAdvance(tileLabel(media));
    return { std::min(width, label + 20 + 16 + 28), bubbleMediaLineHeight };
}

QString MessageBubbleDelegate::mediaIconOf(MessageMediaKind kind) const
{
    return bubbleMediaIcon(kind, m_look.outlinedMediaIcons);
}

// Gives the box for a picture, loaded or not. In its own shape, 1000 x 500 within 240 x 180
// becomes 240 x 120, and 20 x 400 shrinks to 9 x 180 and is then widened to 48 x 180.
QSize MessageBubbleDelegate::pictureSize(const std::optional<QImage>& image, int width) const
{
    if (image && m_look.pictureOwnShape) {
        const QSize bound(std::min(m_look.pictureBox.width(), width), m_look.pictureBox.height());
        QSize shape = image->deviceIndependentSize().toSize();
        if (shape.width() > bound.width() || shape.height() > bound.height())
            shape = shape.scaled(bound, Qt::KeepAspectRatio);
        // A sliver of a picture still takes a box the spinner and a tap can find; the rest is cropped.
        return shape.expandedTo(QSize(bubblePictureLeast, bubblePictureLeast)).boundedTo(bound);
    }
    const QSize box = image ? m_look.pictureBox : m_look.pictureLoadingBox;
    const int boxWidth = std::min(box.width(), width);
    // The height follows the width, so a narrow bubble keeps the box's proportions: 240 x 180 at a
    // width of 120 becomes 120 x 90. The box must have a width above 0.
    return { boxWidth, boxWidth * box.height() / box.width() };
}

// For callers that need the rectangles alone. The text is still laid out, or taken from the cache,
// because the height depends on it.
MessageBubbleGeometry MessageBubbleDelegate::geometryOf(const MessageBubbleContent& content, int width) const
{
    SharedLaidText text;
    return layOut(content, width, text);
}

// Stacks the parts from top to bottom with positions relative to the bubble, tracks the widest,
// and moves everything into place once the bubble's width is known. The laid text goes back
// through `text`, so painting and hit-testing don't look it up again. Parts the message lacks keep
// null rectangles, and painting relies on that to skip them.
MessageBubbleGeometry MessageBubbleDelegate::layOut(
    const MessageBubbleContent& content, int width, SharedLaidText& text) const
{
    MessageBubbleGeometry at;
    int y = 2;
    if (content.dayLabel) {
        const QFontMetrics metrics(smallFont(11));
        const int pillWidth = metrics.horizontalAdvance(*content.dayLabel) + 16;
        const int pillHeight = metrics.height() + 4;
        y += 6;
        at.dividerPill = QRect((width - pillWidth) / 2, y, pillWidth, pillHeight);
        y += pillHeight + 8;
    }
    const int bubblePadding = m_look.bubbleInsetX;
    // An incoming message gives up 28 + 6 = 34 pixels with the default look, whether or not it has
    // an avatar, so a sender's bubbles line up.
    const int slot = content.outgoing || !m_look.avatarSlot ? 0 : bubbleAvatarSide + m_look.avatarGap;
    // With the default look an incoming bubble in a row of 800 may be min(300, 800 - 16 - 48 - 34)
    // = 300 wide, and in a row of 320 it may be 222. The floor of 96 keeps the room for content
    // positive in very narrow rows at the default insets.
    const int bubbleMax = m_look.maxBubbleShare > 0
        ? std::max(96, std::min(int(width * m_look.maxBubbleShare), width - 2 * bubbleSide - slot))
        : std::max(96, std::min(m_look.maxBubbleWidth, width - 2 * bubbleSide - bubbleFreeMargin - slot));
    const int inner = bubbleMax - 2 * bubblePadding;
    int contentWidth = 0;
    // From here on cy counts from the bubble's top and x from the content's left edge.
    int cy = m_look.bubbleInsetY;
    if (!content.senderName.isEmpty()) {
        // A longer name is cut to the bubble's room here and elided when painted.
        const int senderWidth
            = std::min(inner, QFontMetrics(smallFont(12, QFont::DemiBold)).horizontalAdvance(content.senderName));
        at.sender = QRect(0, cy, senderWidth, 16);
        contentWidth = std::max(contentWidth, senderWidth);
        cy += 18;
    }
    if (content.media && !content.revoked) {
        const QSize media = mediaSize(content, inner);
        at.media = QRect(QPoint(0, cy), media);
        contentWidth = std::max(contentWidth, media.width());
        cy += media.height() + 4;
        // The actions come once the file's address is in: until then they would be room for nothing.
        if (!mediaLoading(content)) {
            const QFontMetrics metrics(smallFont(12));
            // Room for the 15 pixel icon, the gaps and the label. The label is painted 23 pixels
            // in, which leaves 6 after it.
            const int open = metrics.horizontalAdvance(bubbleActionLabel(false)) + 15 + 14;
            const int download = metrics.horizontalAdvance(bubbleActionLabel(true)) + 15 + 14;
            at.openButton = QRect(0, cy, open, bubbleActionHeight);
            at.downloadButton = QRect(open + 4, cy, download, bubbleActionHeight);
            contentWidth = std::max(contentWidth, open + 4 + download);
            cy += bubbleActionHeight + 2;
        }
    }
    const int indent = content.revoked ? bubbleRevokedIcon : 0;
    // The icon of a deleted message stands before its text, so the text wraps in a width reduced
    // by the same indent.
    at.textWidth = inner - indent;
    text = laidText(content, at.textWidth);
    if (!text->size.isEmpty()) {
        at.text = QRect(indent, cy, text->size.width(), text->size.height());
        contentWidth = std::max(contentWidth, text->size.width() + indent);
        cy += text->size.height() + 2;
    }
    // The "Ver mais" line appears while part of the text is held back, and goes once showMore has
    // let enough through.
    if (text->folded) {
        const int moreWidth = QFontMetrics(smallFont(12, QFont::DemiBold)).horizontalAdvance(bubbleMoreLabel()) + 4;
        at.more = QRect(indent, cy, moreWidth, bubbleMoreHeight);
        contentWidth = std::max(contentWidth, moreWidth + indent);
        cy += bubbleMoreHeight + 2;
    }
    const QFontMetrics attachmentMetrics(smallFont(12));
    for (const QString& label : content.attachments) {
        const int lineWidth = std::min(inner, attachmentMetrics.horizontalAdvance(label) + 22);
        at.attachments.append(QRect(0, cy, lineWidth, bubbleAttachmentHeight));
        contentWidth = std::max(contentWidth, lineWidth);
        cy += bubbleAttachmentHeight + 2;
    }
    const int footerActionWidth = content.footerAction.isEmpty()
        ? 0
        : QFontMetrics(smallFont(11, QFont::DemiBold)).horizontalAdvance(content.footerAction) + 8;
    // A footer action alone also opens this line. The time is then 0 wide but 14 high, which QRect
    // doesn't count as null, so the action still gets its place below.
    if (!content.timeText.isEmpty() || footerActionWidth > 0) {
        const int timeWidth = QFontMetrics(smallFont(10)).horizontalAdvance(content.timeText);
        const int markWidth = content.delivery ? 16 : 0;
        contentWidth = std::max(contentWidth, timeWidth + markWidth + footerActionWidth);
        at.time = QRect(0, cy, timeWidth, 14);
        if (content.delivery)
            at.delivery = QRect(0, cy + 1, 12, 12);
        cy += 14;
    }
    cy += m_look.bubbleInsetY;
    // The bubble shrinks to its widest part: content of 62 with insets of 8 gives 78. The lower
    // bound of 56 stays under the upper one, which is at least 96.
    const int bubbleWidth = std::clamp(contentWidth + 2 * bubblePadding, 56, bubbleMax);
    const int bubbleLeft = content.outgoing ? width - bubbleSide - bubbleWidth : bubbleSide + slot;
    const QPoint origin(bubbleLeft + bubblePadding, y);
    // Absent parts are left untouched: moving a null rectangle would give it a position it must
    // not have.
    for (QRect* part : { &at.sender, &at.media, &at.openButton, &at.downloadButton, &at.text, &at.more })
        if (!part->isNull())
            part->translate(origin);
    for (QRect& line : at.attachments)
        line.translate(origin);
    // The time line hangs on the bubble's right edge, so it is placed after the width is settled.
    // For a bubble at 42 that is 100 wide with insets of 8, the edge is 134: the mark starts at
    // 122 and the time ends at 118.
    if (!at.time.isNull()) {
        const int right = bubbleLeft + bubbleWidth - bubblePadding;
        const int markWidth = content.delivery ? 16 : 0;
        at.time.moveLeft(right - markWidth - at.time.width());
        at.time.translate(0, y);
        // Built from the time's final position, so it needs no move of its own.
        if (content.delivery)
            at.delivery = QRect(right - 12, at.time.top() + 1, 12, 12);
        if (footerActionWidth > 0)
            at.footerAction = QRect(at.time.left() - footerActionWidth, at.time.top(), footerActionWidth, 14);
    }
    at.bubble = QRect(bubbleLeft, y, bubbleWidth, cy);
    // At the foot, a bubble lower than the avatar would push it above its own top; the larger of
    // the two values stops that.
    if (!content.outgoing && content.avatar)
        at.avatar = QRect(bubbleSide, m_look.avatarAtFoot ? std::max(y, y + cy - bubbleAvatarSide) : y,
            bubbleAvatarSide, bubbleAvatarSide);
    // The row ends 4 pixels under the bubble and starts 2 above it, which makes a gap of 6 between
    // bubbles without a day label.
    at.height = y + cy + 4;
    return at;
}

// The look can change the colour of the user's own bubbles alone; an invalid colour falls back to
// the accent's container.
QColor MessageBubbleDelegate::bubbleFill(bool outgoing) const
{
    if (!outgoing)
        return incomingBubbleColor();
    return m_look.outgoingFill.isValid() ? m_look.outgoingFill : currentAccent().primaryContainer;
}

QColor MessageBubbleDelegate::bubbleInk(bool outgoing) const
{
    return outgoing && m_look.outgoingInk.isValid() ? m_look.outgoingInk : appColors().ink;
}

// Goes clockwise from the top left, and arcTo adds the straight side up to the start of the next
// arc. With radii of 8 and 2, an outgoing bubble has 2 at the bottom right and 8 at the other
// corners.
QPainterPath MessageBubbleDelegate::bubbleShape(const QRectF& bubble, bool outgoing) const
{
    QPainterPath shape;
    const qreal radius = m_look.bubbleRadius;
    if (m_look.tailRadius < 0) {
        shape.addRoundedRect(bubble, radius, radius);
        return shape;
    }
    // The foot corner on the sender's side is the tighter one.
    const qreal tail = m_look.tailRadius;
    const qreal bottomRight = outgoing ? tail : radius;
    const qreal bottomLeft = outgoing ? radius : tail;
    shape.moveTo(bubble.left() + radius, bubble.top());
    shape.arcTo(QRectF(bubble.right() - 2 * radius, bubble.top(), 2 * radius, 2 * radius), 90, -90);
    shape.arcTo(
        QRectF(bubble.right() - 2 * bottomRight, bubble.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight),
        0, -90);
    shape.arcTo(QRectF(bubble.left(), bubble.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    shape.arcTo(QRectF(bubble.left(), bubble.top(), 2 * radius, 2 * radius), 180, -90);
    shape.closeSubpath();
    return shape;
}

int MessageBubbleDelegate::measureWidth() const
{
    // A bubble sized by its share of the row changes with every width.
    if (m_look.maxBubbleShare > 0)
        return m_rowWidth;
    // Past this width every bubble is as wide as it may be, so its height no longer changes.
    const int widest = m_look.maxBubbleWidth + 2 * bubbleSide + bubbleFreeMargin + bubbleAvatarSide + m_look.avatarGap;
    // With the default look the limit is 300 + 16 + 48 + 28 + 6 = 398. Rows of 900 and 1200 both
    // give 398, so heights measured in one still serve in the other.
    return std::min(m_rowWidth, widest);
}

// Costs no layout: the row for older messages has a fixed height, and for the others the model is
// asked for a height kept at this width.
bool MessageBubbleDelegate::isMeasured(int row) const
{
    return m_model.isOlderRow(row) || m_model.keptHeight(row, measureWidth());
}

// Lays a row out at most once per measuring width, as long as the model keeps the height. The
// layout uses the true row width while the height is kept under measureWidth, which works because
// wider rows don't change it.
int MessageBubbleDelegate::measure(int row) const
{
    if (m_model.isOlderRow(row))
        return olderRowHeight;
    if (const std::optional<int> kept = m_model.keptHeight(row, measureWidth()))
        return *kept;
    const int height = geometryOf(m_model.contentAt(row), m_rowWidth).height;
    m_model.keepHeight(row, measureWidth(), height);
    return height;
}

// The height of a one-line message with a time, worked out once for each measuring width and used
// for rows nobody has measured yet.
int MessageBubbleDelegate::guessedHeight() const
{
    if (!m_oneLine || m_oneLine->first != measureWidth()) {
        MessageBubbleContent line;
        line.text = { { QStringLiteral("Ok"), MarkupSpan::Style::plain } };
        line.timeText = QStringLiteral("00:00");
        m_oneLine = { measureWidth(), geometryOf(line, m_rowWidth).height };
    }
    return m_oneLine->second;
}

QSize MessageBubbleDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int row = index.row();
    // Measuring all rows of a long thread here would lay out all its texts. An unmeasured row
    // therefore gets the guess, and its true height arrives after measure has been called for it.
    if (isMeasured(row))
        return { m_rowWidth, measure(row) };
    return { m_rowWidth, guessedHeight() };
}

void MessageBubbleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The row the keyboard is on, while the thread holds the focus.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    if (m_model.isOlderRow(index.row()))
        paintOlderRow(*painter, option.rect, focused);
    else
        paintBubble(*painter, QRect(option.rect.topLeft(), QSize(m_rowWidth, option.rect.height())),
            m_model.contentAt(index.row()), focused);
    painter->restore();
}

// While older messages load, the button gives way to a spinner, and hitAt stops answering clicks
// on the row.
void MessageBubbleDelegate::paintOlderRow(QPainter& painter, const QRect& row, bool focused) const
{
    if (m_model.olderLoading()) {
        paintBubbleSpinner(painter, row, 24);
        return;
    }
    const QFont font = smallFont(13, QFont::DemiBold);
    const QString label = QStringLiteral("Carregar mensagens anteriores");
    // The label is drawn 36 pixels in and ends 12 before the right edge; the 50 added here cover
    // both with 2 to spare.
    const int width = QFontMetrics(font).horizontalAdvance(label) + 18 + 32;
    const QRect button(row.center().x() - width / 2, row.top() + 10, width, 32);
    painter.setPen(QPen(appColors().border, 1));
    painter.setBrush(appColors().surface);
    painter.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    if (focused)
        paintBubbleFocus(painter, button, 16);
    painter.drawPixmap(
        button.left() + 14, button.center().y() - 8, iconPixmap(u"history", currentAccent().primary, 16));
    painter.setFont(font);
    painter.setPen(currentAccent().primary);
    painter.drawText(button.adjusted(36, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
}

void MessageBubbleDelegate::paintBubble(
    QPainter& painter, const QRect& row, const MessageBubbleContent& content, bool focused) const
{
    const AppColorsExt& colors = appColors();
    // The rectangles from layOut are relative to the row. This move and the opacity below are
    // undone by the restore in paint.
    painter.translate(row.topLeft());
    if (content.faded)
        painter.setOpacity(0.6);
    SharedLaidText text;
    const MessageBubbleGeometry at = layOut(content, row.width(), text);
    if (!at.dividerPill.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(incomingBubbleColor());
        painter.drawRoundedRect(at.dividerPill, 8, 8);
        painter.setFont(smallFont(11));
        painter.setPen(colors.inkMuted);
        painter.drawText(at.dividerPill, Qt::AlignCenter, *content.dayLabel);
    }
    if (!at.avatar.isNull())
        m_avatars.paint(painter, QRectF(at.avatar), *content.avatar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bubbleFill(content.outgoing));
    painter.drawPath(bubbleShape(at.bubble, content.outgoing));
    // The level scales the outline's alpha, so the outline can fade out gradually; at 0 it isn't
    // drawn.
    if (content.highlighted && m_highlightLevel > 0) {
        QColor border = currentAccent().primary;
        border.setAlphaF(border.alphaF() * m_highlightLevel);
        painter.setPen(QPen(border, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(at.bubble).adjusted(1, 1, -1, -1), 8, 8);
        painter.setPen(Qt::NoPen);
    }
    if (focused)
        paintBubbleFocus(painter, at.bubble, 8);
    if (!at.sender.isNull()) {
        painter.setFont(smallFont(12, QFont::DemiBold));
        painter.setPen(currentAccent().primary);
        painter.drawText(at.sender, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(painter.font()).elidedText(content.senderName, Qt::ElideRight, at.sender.width()));
    }
    if (!at.media.isNull())
        paintMedia(painter, at, content);
    // The text's rectangle already starts after the indent, so the icon of a deleted message goes
    // to the left of it.
    if (!at.text.isNull()) {
        if (content.revoked)
            painter.drawPixmap(
                at.text.left() - bubbleRevokedIcon, at.text.top() + 2, iconPixmap(u"block", colors.inkMuted, 14));
        // The pen colours the runs without a colour of their own. The rich document doesn't follow
        // the pen and gets the same ink through its palette.
        painter.setPen(bubbleInk(content.outgoing));
        if (text->layout)
            text->layout->draw(&painter, at.text.topLeft());
        if (text->rich) {
            painter.save();
            painter.translate(at.text.topLeft());
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, bubbleInk(content.outgoing));
            text->rich->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    if (!at.more.isNull()) {
        painter.setFont(smallFont(12, QFont::DemiBold));
        painter.setPen(currentAccent().primary);
        painter.drawText(at.more, Qt::AlignVCenter | Qt::AlignLeft, bubbleMoreLabel());
    }
    painter.setFont(smallFont(12));
    // Each label is paired with the rectangle layOut made for it, and the loop ends with the
    // shorter of the two lists.
    for (qsizetype i = 0; i < at.attachments.size() && i < content.attachments.size(); ++i) {
        const QRect line = at.attachments.at(i);
        painter.drawPixmap(line.left(), line.center().y() - 8, iconPixmap(u"attach_file", colors.inkSoft, 16));
        painter.setPen(currentAccent().primary);
        // A 16 pixel icon and a gap of 4. Long names are elided in the middle, which keeps the
        // file's extension readable.
        const QRect label = line.adjusted(20, 0, 0, 0);
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(painter.font()).elidedText(content.attachments.at(i), Qt::ElideMiddle, label.width()));
    }
    if (!at.footerAction.isNull()) {
        painter.setFont(smallFont(11, QFont::DemiBold));
        painter.setPen(colors.danger);
        painter.drawText(at.footerAction, Qt::AlignVCenter | Qt::AlignLeft, content.footerAction);
    }
    if (!at.time.isNull()) {
        painter.setFont(smallFont(10));
        painter.setPen(
            content.outgoing && m_look.outgoingInk.isValid() ? withOpacity(m_look.outgoingInk, 0.75) : colors.inkMuted);
        painter.drawText(at.time, Qt::AlignVCenter | Qt::AlignRight, content.timeText);
        if (content.delivery && content.delivery->busy)
            paintBubbleSpinner(painter, at.delivery, 12);
        else if (content.delivery)
            painter.drawPixmap(at.delivery, iconPixmap(content.delivery->iconName, content.delivery->color, 12));
    }
}

// Draws the media and, once its address is settled, the two action buttons. What is drawn depends
// on the rectangle from layOut as well as on the loading state.
void MessageBubbleDelegate::paintMedia(
    QPainter& painter, const MessageBubbleGeometry& at, const MessageBubbleContent& content) const
{
    const MessageMediaContent& media = *content.media;
    // Painting is what asks for the file's address, so files in rows that are not painted are not
    // asked for from here.
    m_media.ensure(media.storedFileId);
    const AppColorsExt& colors = appColors();
    const bool loading = mediaLoading(content);
    const std::optional<QUrl> picture = pictureAddress(content);
    NetworkImageCache* images = currentImageCache();
    // mediaSize gives tiles and bare spinners a height of exactly 36, so a taller rectangle means
    // a picture box. A failed picture without its own text is drawn as a tile this way.
    const bool pictureBox = media.kind == MessageMediaKind::image && at.media.height() > bubbleMediaLineHeight;
    if (pictureBox) {
        std::optional<QImage> image;
        if (picture && images) {
            // No value means the picture hasn't been loaded and is requested; a null image means
            // loading it failed, and it isn't requested again here.
            image = images->imageFor(*picture);
            if (!image)
                images->request(*picture);
        }
        if (!image || image->isNull()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(colors.ink, 0.05));
            painter.drawRoundedRect(at.media, 6, 6);
            const bool failed = (image && image->isNull()) || m_media.hasFailed(media.storedFileId);
            if (failed && !media.unavailableText.isEmpty()) {
                painter.setFont(smallFont(13));
                painter.setPen(colors.inkSoft);
                painter.drawText(at.media, Qt::AlignCenter, media.unavailableText);
            } else {
                paintBubbleSpinner(painter, at.media, 20);
            }
        } else {
            // Scaling smoothly is too costly for each paint, so the result is kept by address and
            // width.
            const QString key = picture->toString() + u'|' + QString::number(at.media.width());
            QPixmap* scaled = m_pictures.object(key);
            if (!scaled) {
                // Scaled in device pixels to stay sharp: a box of 240 x 180 at a ratio of 2 is
                // filled from 480 x 360. The picture covers the box, so 1000 x 500 becomes 360 x
                // 180 in logical pixels and loses 60 at either side to the clip.
                const qreal ratio = painter.device()->devicePixelRatioF();
                QPixmap made = QPixmap::fromImage(image->scaled(qRound(at.media.width() * ratio),
                    qRound(at.media.height() * ratio), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
                made.setDevicePixelRatio(ratio);
                scaled = new QPixmap(made);
                m_pictures.insert(key, scaled);
            }
            QPainterPath clip;
            clip.addRoundedRect(at.media, 6, 6);
            painter.save();
            painter.setClipPath(clip);
            // The size in logical pixels, without the device ratio, since the painter's
            // coordinates are logical too.
            const QSizeF size = scaled->deviceIndependentSize();
            painter.drawPixmap(
                QPointF(at.media.center().x() - size.width() / 2, at.media.center().y() - size.height() / 2), *scaled);
            painter.restore();
        }
    } else if (loading) {
        paintBubbleSpinner(painter, at.media, 20);
    } else {
        // The play tile appears once the address is known; before that, or after a failure, audio
        // looks like any other file.
        const bool audio = media.kind == MessageMediaKind::audio && m_media.address(media.storedFileId);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colors.ink, 0.06));
        painter.drawRoundedRect(at.media, 6, 6);
        const QString icon = audio ? QStringLiteral("play_circle") : mediaIconOf(media.kind);
        painter.drawPixmap(at.media.left() + 8, at.media.center().y() - 10, iconPixmap(icon, colors.inkSoft, 20));
        const QString label = audio ? QStringLiteral("Reproduzir áudio") : tileLabel(media);
        painter.setFont(smallFont(13));
        painter.setPen(colors.ink);
        // The text starts after the icon and stops 28 pixels short to leave room for the open
        // mark, which audio doesn't have.
        const QRect text = at.media.adjusted(34, 0, audio ? -8 : -28, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(painter.font()).elidedText(label, Qt::ElideRight, text.width()));
        if (!audio)
            painter.drawPixmap(
                at.media.right() - 22, at.media.center().y() - 8, iconPixmap(u"open_in_new", colors.inkMuted, 16));
    }
    // layOut makes no button rectangles while the address is on its way, so there is nothing to
    // draw them in.
    if (loading)
        return;
    painter.setFont(smallFont(12));
    // A running download swaps its icon for a spinner and mutes the label; hitAt ignores clicks on
    // it in the meantime.
    const bool downloading = m_media.isDownloading(media.storedFileId);
    for (const bool download : { false, true }) {
        const QRect button = download ? at.downloadButton : at.openButton;
        const QColor ink = download && downloading ? colors.inkMuted : currentAccent().primary;
        if (download && downloading)
            paintBubbleSpinner(painter, QRect(button.left() + 4, button.top() + 5, 14, 14), 14);
        else
            painter.drawPixmap(button.left() + 4, button.center().y() - 7,
                iconPixmap(download ? u"download" : u"open_in_new", ink, 15));
        painter.setPen(ink);
        painter.drawText(button.adjusted(23, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, bubbleActionLabel(download));
    }
}

// Finds the part under a point by repeating the layout that was painted. Small parts are tested
// before the bubble that contains them, so the bubble is the answer when nothing more precise
// fits.
MessageBubbleHit MessageBubbleDelegate::hitAt(const QModelIndex& index, const QRect& rowRect, QPoint point) const
{
    if (!index.isValid())
        return {};
    if (m_model.isOlderRow(index.row()))
        return { m_model.olderLoading() ? MessageBubbleHit::Part::none : MessageBubbleHit::Part::older, {} };
    const MessageBubbleContent& content = m_model.contentAt(index.row());
    SharedLaidText text;
    const MessageBubbleGeometry at = layOut(content, m_rowWidth, text);
    const QPoint local = point - rowRect.topLeft();
    // While the address is on its way there is nothing to open, and a click on the media counts as
    // one on the bubble.
    if (content.media && !content.revoked && !mediaLoading(content)) {
        if (at.media.contains(local) || at.openButton.contains(local))
            return { MessageBubbleHit::Part::open, {} };
        if (at.downloadButton.contains(local))
            return { m_media.isDownloading(content.media->storedFileId) ? MessageBubbleHit::Part::none
                                                                        : MessageBubbleHit::Part::download,
                {} };
    }
    for (qsizetype i = 0; i < at.attachments.size(); ++i) {
        if (at.attachments.at(i).contains(local))
            return { MessageBubbleHit::Part::attachment, {}, int(i) };
    }
    if (at.footerAction.adjusted(-2, -4, 2, 4).contains(local))
        return { MessageBubbleHit::Part::footerAction, {} };
    if (at.more.contains(local))
        return { MessageBubbleHit::Part::more, {} };
    if (at.text.contains(local) && !content.revoked) {
        // Both kinds of text expect positions relative to their own corner, where they were laid
        // out.
        const QPointF inText = local - at.text.topLeft();
        if (text->rich) {
            const QString anchor = text->rich->documentLayout()->anchorAt(inText);
            if (!anchor.isEmpty())
                return { MessageBubbleHit::Part::link, anchor };
        }
        // Rich texts have no layout, so the loop ends at once for them.
        for (int line = 0; text->layout && line < text->layout->lineCount(); ++line) {
            const QTextLine textLine = text->layout->lineAt(line);
            if (!textLine.rect().contains(inText))
                continue;
            // Asks for the character under the point, not the nearest gap between two, so the
            // right half of a link's last character still belongs to it. A link with start 5 and
            // length 10 covers positions 5 to 14.
            const int cursor = textLine.xToCursor(inText.x(), QTextLine::CursorOnCharacter);
            for (const auto& link : text->links) {
                if (cursor >= link.first.first && cursor < link.first.first + link.first.second)
                    return { MessageBubbleHit::Part::link, link.second };
            }
        }
    }
    if (at.bubble.contains(local))
        return { MessageBubbleHit::Part::bubble, {} };
    return {};
}

// The right button acts when pressed and the left one when released. True is returned where the
// event has been used up; other mouse events go to the base class.
bool MessageBubbleDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    const MessageBubbleHit hit = hitAt(index, option.rect, point);
    if (mouse->button() == Qt::RightButton) {
        // The menu of actions needs a point on some part of a message that offers actions; the
        // empty space beside a bubble and the row for older messages don't count.
        if (event->type() != QEvent::MouseButtonPress || hit.part == MessageBubbleHit::Part::none
            || m_model.isOlderRow(index.row()) || !m_model.contentAt(index.row()).hasActions)
            return false;
        Q_EMIT actionsRequested(index.row(), mouse->globalPosition().toPoint());
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton)
        return false;
    switch (hit.part) {
    case MessageBubbleHit::Part::older:
        Q_EMIT olderRequested();
        return true;
    case MessageBubbleHit::Part::open:
        Q_EMIT openRequested(index.row());
        return true;
    case MessageBubbleHit::Part::download:
        Q_EMIT downloadRequested(index.row());
        return true;
    case MessageBubbleHit::Part::link:
        Q_EMIT linkActivated(hit.link);
        return true;
    case MessageBubbleHit::Part::attachment:
        Q_EMIT attachmentRequested(index.row(), hit.attachment);
        return true;
    case MessageBubbleHit::Part::footerAction:
        Q_EMIT footerActionRequested(index.row());
        return true;
    case MessageBubbleHit::Part::more:
        showMore(index);
        return true;
    case MessageBubbleHit::Part::bubble:
        // Reported but not used up, so the view goes on with its own handling of the click.
        Q_EMIT bubbleClicked(index.row());
        return false;
    case MessageBubbleHit::Part::none:
        break;
    }
    return false;
}

void MessageBubbleDelegate::showMore(const QModelIndex& index)
{
    // Raises the count that shownLength reads, so the next layout shows more of the text. The kept
    // height must be forgotten before the signal goes out, or the new layout would still find the
    // old one.
    ++m_morePresses[m_model.contentAt(index.row()).id];
    m_model.forgetHeight(index.row());
    // The view lays its rows out again, measuring this one anew.
    Q_EMIT sizeHintChanged(index);
}

// Shows the tip of the part under the pointer, using the same geometry as painting. Invalid
// indexes and the row for older messages are left to the base class.
bool MessageBubbleDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!index.isValid() || m_model.isOlderRow(index.row()))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const MessageBubbleContent& content = m_model.contentAt(index.row());
    const MessageBubbleGeometry at = geometryOf(content, m_rowWidth);
    const QPoint local = event->pos() - option.rect.topLeft();
    if (content.delivery && at.delivery.adjusted(-3, -3, 3, 3).contains(local)) {
        QToolTip::showText(event->globalPos(), content.delivery->tooltip, view);
        return true;
    }
    if (content.media && !content.revoked) {
        // While the address is on its way the button rectangles are null and contain no point, so
        // just the media itself can show a tip.
        const bool onOpen = at.media.contains(local) || at.openButton.contains(local);
        const QString tip = onOpen              ? content.media->openTooltip
            : at.downloadButton.contains(local) ? content.media->downloadTooltip
                                                : QString();
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view);
            return true;
        }
    }
    // Takes away a tip left over from another part of the row.
    QToolTip::hideText();
    return true;
}

} // namespace oravela

#include "moc_message_bubble_delegate.cpp"
