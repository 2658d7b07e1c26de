/*
 * Shows stored rich text read-only, in one of two modes fixed by the constructor. With a line
 * limit the content is flattened to m_inlineText, wrapped with QTextLayout and cut with an
 * ellipsis. Without one it fills m_document, whose layout does the measuring, hit testing and
 * drawing. Selection and links work only in the second mode, which is why those methods test
 * m_document first. A selection starts in startSelectionAt, grows with mouse moves and ends on
 * release.
 */
#include "core/widgets/rich_text/rich_content_preview.h"

#include "core/rich_text/rich_preview_text.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_theme.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_text_embed_object.h"
#include "core/widgets/rich_text/rich_text_link.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QTextLayout>

namespace oravela {

namespace {

// Accepts a delta either as a JSON value or as JSON text, so a string holding an array becomes
// that array. Text that does not parse gives a null value.
QJsonValue previewDecodedDelta(const QJsonValue& delta)
{
    if (!delta.isString())
        return delta;
    const QJsonDocument decoded = QJsonDocument::fromJson(delta.toString().toUtf8());
    if (decoded.isArray())
        return decoded.array();
    if (decoded.isObject())
        return decoded.object();
    return {};
}

bool previewIsDarkTheme() { return readProvider(appThemeProvider).isDark(); }

// A background that shows: a stored "transparent" or empty one leaves the text on the dark page.
bool previewHasVisibleBackground(const QJsonObject& attributes)
{
    static const QStringList invisible { "transparent", "none", "initial", "inherit", "unset" };
    const QString background = attributes.value(u"background").toString().trimmed();
    // Trimming and ignoring case make " Transparent " count as invisible, while "#ffff00" counts
    // as visible.
    return !background.isEmpty() && !invisible.contains(background, Qt::CaseInsensitive);
}

} // namespace

// Adapts colours run by run. A run with only the background "#ffff00" gains black text, and one
// with both colours keeps them. A run with only a text colour loses it and is drawn in the default
// colour. Each operation is a copy, so the given document stays unchanged.
Delta darkThemeDelta(const Delta& document)
{
    Delta result;
    for (DeltaOp op : document.ops()) {
        QJsonObject attributes = op.attributes();
        if (previewHasVisibleBackground(attributes)) {
            if (!attributes.contains(u"color"))
                attributes.insert(QStringLiteral("color"), QStringLiteral("#000000"));
        } else {
            attributes.remove(QStringLiteral("color"));
            attributes.remove(QStringLiteral("background"));
        }
        op.setAttributes(attributes);
        result.push(op);
    }
    return result;
}

RichContentPreview::RichContentPreview(
    const QString& body, const QJsonValue& delta, std::optional<int> maxLines, QWidget* parent)
    : QWidget(parent)
    , m_maxLines(maxLines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth, and the height would not follow the
    // wrapping.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const QString text = body.trimmed();
    const QJsonValue stored = previewDecodedDelta(delta);
    // The delta is preferred, then a body that looks like HTML, then the body as plain text. This
    // mode returns before any document is made.
    if (m_maxLines) {
        std::optional<QString> html = RichTextContent::htmlFromDeltaJson(stored);
        if (!html && !text.isEmpty() && RichTextContent::looksLikeHtml(text))
            html = text;
        m_inlineText = html ? htmlToInlineText(*html) : flattenPreviewText(text);
        return;
    }
    m_document = new DeltaTextDocument(this);
    m_document->setDefaultFont(font());
    m_document->setDocumentMargin(0);
    // Filled before anything asks for its layout: a document with a layout lays itself out again after
    // every insert, and the preview's width is not known yet anyway.
    if (const std::optional<Delta> document = documentOf(text, stored))
        m_document->setDelta(previewIsDarkTheme() ? darkThemeDelta(*document) : *document);
    m_embeds = new RichTextEmbedObject(m_document);
    m_embeds->attach(m_document);
}

// Tries the delta, then the body as HTML, then the body as plain text, moving on whenever a step
// yields no document. HTML that cannot be converted is therefore shown as its raw text. With no
// usable delta and an empty body there is no document.
std::optional<Delta> RichContentPreview::documentOf(const QString& body, const QJsonValue& delta)
{
    if (const auto ops = RichTextContent::opsFromDeltaJson(delta)) {
        if (const auto document = Delta::documentFromJson(*ops))
            return document;
    }
    if (body.isEmpty())
        return std::nullopt;
    if (RichTextContent::looksLikeHtml(body)) {
        if (const auto ops = RichTextContent::opsFromStoredText(body)) {
            if (const auto document = Delta::documentFromJson(*ops))
                return document;
        }
    }
    // A delta document ends with a line break, which the trimmed body lacks.
    return Delta().insert(body + u'\n');
}

// The namespace qualifier is needed here and in the next method: without it the name would find
// the member itself and recurse.
QString RichContentPreview::htmlToPlainText(const QString& html) { return oravela::htmlToPlainText(html); }

QString RichContentPreview::stripInlineColors(const QString& html) { return oravela::stripInlineColors(html); }

bool RichContentPreview::isEmpty() const { return m_maxLines ? m_inlineText.isEmpty() : m_document->isEmpty(); }

// Changes the document's width even though it is const, and skips the relayout when the width is
// already set. heightForWidth may leave a trial width behind, so hit testing and painting call
// this with the real width first.
void RichContentPreview::layoutForWidth(int width) const
{
    if (m_document && m_document->textWidth() != width)
        m_document->setTextWidth(width);
}

int RichContentPreview::heightForWidth(int width) const
{
    if (isEmpty())
        return 0;
    if (m_maxLines) {
        const QFontMetrics metrics(font());
        QTextLayout layout(m_inlineText, font());
        layout.beginLayout();
        int lines = 0;
        // Counts lines only up to the limit: text that wraps to five lines under a limit of two
        // gives two line spacings, the same step that painting uses.
        for (QTextLine line = layout.createLine(); line.isValid() && lines < *m_maxLines; line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        return lines * metrics.lineSpacing();
    }
    layoutForWidth(width);
    // Rounded up, so that a height of 40.2 becomes 41 and the bottom of the last line is not
    // clipped.
    return int(std::ceil(m_document->size().height()));
}

QSize RichContentPreview::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 320;
    return { width, heightForWidth(width) };
}

std::optional<int> RichContentPreview::positionAt(QPoint at) const
{
    if (!m_document || m_document->isEmpty())
        return std::nullopt;
    layoutForWidth(width());
    // FuzzyHit gives the nearest position for a point beside the text, so a drag past the end of a
    // line still selects.
    const int position = m_document->documentLayout()->hitTest(at, Qt::FuzzyHit);
    return position < 0 ? std::nullopt : std::optional<int>(position);
}

bool RichContentPreview::startSelectionAt(QPoint at)
{
    const std::optional<int> position = positionAt(at);
    if (!position)
        return false;
    m_selection = QTextCursor(m_document);
    // Moves the anchor as well, so the selection starts empty and any earlier one is dropped.
    m_selection.setPosition(*position);
    m_selecting = true;
    update();
    return true;
}

void RichContentPreview::selectWordAt(QPoint at)
{
    if (!startSelectionAt(at))
        return;
    // m_selecting stays set, so dragging on extends from the start of the word, and the release
    // that follows opens no link.
    m_selection.select(QTextCursor::WordUnderCursor);
    update();
}

void RichContentPreview::selectAllText()
{
    if (!m_document || m_document->isEmpty())
        return;
    // This does not start a drag, so later mouse moves leave the full selection alone.
    m_selection = QTextCursor(m_document);
    m_selection.select(QTextCursor::Document);
    update();
}

QString RichContentPreview::selectedText() const
{
    if (m_selection.isNull() || !m_selection.hasSelection())
        return {};
    QString text = m_selection.selection().toPlainText();
    // Embedded objects appear in the plain text as a replacement character, which would be noise
    // in the selected text.
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

void RichContentPreview::clearSelection()
{
    m_selecting = false;
    if (m_selection.isNull())
        return;
    m_selection = QTextCursor();
    update();
}

void RichContentPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (const std::optional<int> position = positionAt(event->position().toPoint())) {
        // KeepAnchor holds the starting point: from 5, dragging to 12 selects 5 to 12, and going
        // back to 2 selects 2 to 5.
        m_selection.setPosition(*position, QTextCursor::KeepAnchor);
        update();
    }
}

void RichContentPreview::mouseReleaseEvent(QMouseEvent* event)
{
    // The end of a selection opens no link.
    if (m_selecting && event->button() == Qt::LeftButton) {
        m_selecting = false;
        return;
    }
    if (m_document && event->button() == Qt::LeftButton) {
        const QString link = m_document->documentLayout()->anchorAt(event->position());
        // If the link is not opened, the event goes on to the base class like any other release.
        if (!link.isEmpty() && openRichTextLink(link)) {
            event->accept();
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void RichContentPreview::paintEvent(QPaintEvent* /*event*/)
{
    if (isEmpty())
        return;
    QPainter painter(this);
    if (!m_maxLines) {
        layoutForWidth(width());
        painter.setClipRect(rect());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = rect();
        if (!m_selection.isNull() && m_selection.hasSelection()) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = m_selection;
            selection.format.setBackground(palette().brush(QPalette::Highlight));
            selection.format.setForeground(palette().brush(QPalette::HighlightedText));
            context.selections.append(selection);
        }
        m_document->documentLayout()->draw(&painter, context);
        return;
    }
    const QFontMetrics metrics(font());
    QTextLayout layout(m_inlineText, font());
    layout.beginLayout();
    // lineCount already includes the line just created, so one line beyond the limit may exist
    // when the loop ends. With a limit of two and long text it is three, and the minimum below
    // brings the number shown back to two.
    for (QTextLine line = layout.createLine(); line.isValid() && layout.lineCount() <= *m_maxLines;
         line = layout.createLine())
        line.setLineWidth(width());
    layout.endLayout();
    const int shown = std::min(layout.lineCount(), *m_maxLines);
    for (int index = 0; index < shown; ++index) {
        const QTextLine line = layout.lineAt(index);
        const int y = index * metrics.lineSpacing();
        // Only the last shown line can be cut, and only when text remains after it.
        const bool cut = index + 1 == shown && line.textStart() + line.textLength() < m_inlineText.size();
        if (!cut) {
            line.draw(&painter, QPointF(0, y));
            continue;
        }
        // Elides everything from the start of this line, not just its wrapped part, so the
        // ellipsis comes where the width runs out. drawText takes a baseline, hence the ascent,
        // while QTextLine::draw above takes the top.
        const QString rest = metrics.elidedText(m_inlineText.mid(line.textStart()), Qt::ElideRight, width());
        painter.drawText(QPoint(0, y + metrics.ascent()), rest);
    }
}

} // namespace oravela

#include "moc_rich_content_preview.cpp"
