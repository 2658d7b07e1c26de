/*
 * Measures and paints the embeds of a rich-text document. Once attach has registered the object,
 * the document's layout asks intrinsicSize for an embed's space and drawObject paints into that
 * box, so both must branch alike for an image, a table or anything else. Decoded images and table
 * documents are cached by content. Painting a valid table in editable mode records its button
 * boxes by document position, and tableButtonRect and tableActionAt answer from those records.
 */
#include "core/widgets/rich_text/rich_text_embed_object.h"

#include "core/rich_text/document_table_data.h"
#include "core/rich_text/rich_text_safety.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outside_text_document.h"
#include "core/widgets/rich_text/delta_text_formats.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextDocument>

namespace oravela {

namespace {

constexpr qreal kEmbedIconSize = 24;
// Room added under an editable table: a 4 px gap, buttons 24 px high (30 - 6) and 2 px below them.
constexpr qreal kTableButtonsHeight = 30;
constexpr int kTableIconSize = 16;

// A text button of the table embed: its icon, then its label, centred in the button's box.
void drawTableButton(QPainter* painter, const QRectF& box, QStringView icon, const QString& label, const QColor& color)
{
    // Measures with the painter's current font, so the caller must first set the font it sized the
    // box with.
    const QFontMetricsF metrics(painter->font());
    const qreal width = kTableIconSize + 4 + metrics.horizontalAdvance(label);
    const qreal left = box.left() + (box.width() - width) / 2;
    painter->save();
    painter->drawPixmap(
        QPointF(left, box.center().y() - kTableIconSize / 2.0), iconPixmap(icon, color, kTableIconSize));
    painter->setPen(color);
    painter->drawText(QRectF(left + kTableIconSize + 4, box.top(), box.right() - left, box.height()),
        Qt::AlignLeft | Qt::AlignVCenter, label);
    painter->restore();
}
constexpr int kEmbedImageCacheLimit = 64;

QString embedInvalidTableText() { return QStringLiteral("Tabela inválida: revise o documento."); }

// Stored tables are JSON texts, but a table kept as a JSON object reads the same.
QString embedTableKey(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return value.toString();
}

} // namespace

RichTextEmbedObject::RichTextEmbedObject(QObject* parent)
    : QObject(parent)
{
}

RichTextEmbedObject::~RichTextEmbedObject() = default;

void* RichTextEmbedObject::qt_metacast(const char* name)
{
    // The interface is the second base class, so the static_cast shifts the pointer to that part
    // of the object; a plain this would point at the QObject part.
    if (name && qstrcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
        return static_cast<QTextObjectInterface*>(this);
    return QObject::qt_metacast(name);
}

void RichTextEmbedObject::attach(QTextDocument* document)
{
    document->documentLayout()->registerHandler(DeltaTextFormats::kEmbedObjectType, this);
}

qreal RichTextEmbedObject::availableWidth(const QTextDocument* document)
{
    // textWidth is -1 until a width is set, and the page width then stands in. A width of 600 with
    // a margin of 4 gives 600 - 8 - 4 = 588; the floor of 40 keeps the result positive in a very
    // narrow document.
    const qreal width = document->textWidth() > 0 ? document->textWidth() : document->pageSize().width();
    return std::max<qreal>(width - 2 * document->documentMargin() - 4, 40);
}

QImage RichTextEmbedObject::imageOf(const QString& source)
{
    if (!isSafeImageSource(source))
        return {};
    if (const auto it = m_images.constFind(source); it != m_images.cend())
        return *it;
    // The payload starts after the last comma; without one, lastIndexOf gives -1 and the whole
    // source is decoded.
    const QByteArray data = QByteArray::fromBase64(source.mid(source.lastIndexOf(u',') + 1).toLatin1());
    const QImage image = QImage::fromData(data);
    // The 65th distinct source empties the whole cache first; images already returned stay valid
    // because QImage shares its pixels by reference count. A null image is stored too, so bad data
    // is not decoded again at every paint.
    if (m_images.size() >= kEmbedImageCacheLimit)
        m_images.clear();
    m_images.insert(source, image);
    return image;
}

QTextDocument* RichTextEmbedObject::tableDocument(const QJsonValue& value, qreal width)
{
    // For a new key, operator[] inserts an empty pointer that is filled through this reference.
    // Tables with the same key share one document, owned by m_tables, so callers must not delete
    // it.
    std::shared_ptr<QTextDocument>& table = m_tables[embedTableKey(value)];
    if (!table) {
        table = std::make_shared<OutsideTextDocument>();
        const auto data = DocumentTableData::parse(value);
        if (data)
            table->setHtml(data->toHtml());
        else
            table->setPlainText(embedInvalidTableText());
    }
    // Set on every call, since a shared table may last have been wrapped at another width, and its
    // height depends on the wrap.
    table->setTextWidth(width);
    return table.get();
}

QSizeF RichTextEmbedObject::intrinsicSize(QTextDocument* document, int /*position*/, const QTextFormat& format)
{
    const QJsonObject embed = DeltaTextFormats::embedOf(format);
    const qreal width = availableWidth(document);
    if (embed.contains(u"image")) {
        const QImage image = imageOf(embed.value(u"image").toString());
        // The same 48 px square that drawObject fills with the placeholder icon.
        if (image.isNull())
            return { 48, 48 };
        const QSizeF natural = image.size();
        // Only shrinks: 1000 x 400 in a width of 500 becomes 500 x 200.
        return natural.width() <= width ? natural : natural * (width / natural.width());
    }
    if (embed.contains(u"ovl-table")) {
        const QTextDocument* table = tableDocument(embed.value(u"ovl-table"), width);
        const bool valid = DocumentTableData::parse(embed.value(u"ovl-table")).has_value();
        return { width, table->size().height() + (m_editable && valid ? kTableButtonsHeight : 0) };
    }
    return { kEmbedIconSize, kEmbedIconSize };
}

void RichTextEmbedObject::drawObject(
    QPainter* painter, const QRectF& rect, QTextDocument* document, int position, const QTextFormat& format)
{
    const QJsonObject embed = DeltaTextFormats::embedOf(format);
    const QColor muted = appColors().inkMuted;
    if (embed.contains(u"image")) {
        const QImage image = imageOf(embed.value(u"image").toString());
        if (image.isNull())
            painter->drawPixmap(rect.topLeft(), iconPixmap(u"image", muted, 48));
        else
            painter->drawImage(rect, image);
        return;
    }
    if (!embed.contains(u"ovl-table")) {
        painter->drawPixmap(rect.topLeft(), iconPixmap(u"description", muted, int(kEmbedIconSize)));
        return;
    }
    QTextDocument* table = tableDocument(embed.value(u"ovl-table"), rect.width());
    painter->save();
    painter->translate(rect.topLeft());
    table->drawContents(painter);
    painter->restore();
    if (!m_editable || !DocumentTableData::parse(embed.value(u"ovl-table")))
        return;
    const qreal top = rect.top() + table->size().height() + 4;
    const QFontMetricsF metrics(document->defaultFont());
    const QString editText = QStringLiteral("Editar tabela");
    const QString removeText = QStringLiteral("Excluir tabela");
    const qreal iconRoom = kTableIconSize + 4;
    // The 16 px beyond icon, gap and label become 8 px on each side when drawTableButton centres
    // them.
    const QRectF edit(rect.left(), top, metrics.horizontalAdvance(editText) + iconRoom + 16, kTableButtonsHeight - 6);
    const QRectF remove(edit.right() + 8, top, metrics.horizontalAdvance(removeText) + iconRoom + 16, edit.height());
    painter->save();
    painter->setFont(document->defaultFont());
    drawTableButton(painter, edit, u"dashboard", editText, currentAccent().primary);
    drawTableButton(painter, remove, u"delete", removeText, appColors().danger);
    painter->restore();
    // Repainting replaces the boxes kept for this position. Read-only and invalid tables return
    // earlier and record nothing here.
    m_tableButtons.insert(position, { edit, remove });
}

std::optional<QRectF> RichTextEmbedObject::tableButtonRect(int position, TableAction action) const
{
    const auto it = m_tableButtons.constFind(position);
    if (it == m_tableButtons.cend())
        return std::nullopt;
    return action == TableAction::Edit ? it->edit : it->remove;
}

std::optional<std::pair<RichTextEmbedObject::TableAction, int>> RichTextEmbedObject::tableActionAt(
    const QPointF& point) const
{
    for (auto it = m_tableButtons.cbegin(); it != m_tableButtons.cend(); ++it) {
        if (it->edit.contains(point))
            return std::pair { TableAction::Edit, it.key() };
        if (it->remove.contains(point))
            return std::pair { TableAction::Remove, it.key() };
    }
    return std::nullopt;
}

} // namespace oravela
