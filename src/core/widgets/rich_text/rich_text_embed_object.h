#pragma once

#include <QHash>
#include <QImage>
#include <QJsonValue>
#include <QObject>
#include <QRectF>
#include <QTextObjectInterface>

#include <memory>

class QTextDocument;

namespace oravela {

// Draws the embeds of a DeltaTextDocument: pictures from their inline data only (any other source draws a
// placeholder and is never fetched), tables as their HTML, any other embed as an attachment mark. In an
// editable editor a table also draws its "Editar tabela" and "Excluir tabela" buttons, whose places are
// kept for the editor's clicks.
class RichTextEmbedObject : public QObject, public QTextObjectInterface
{
public:
    enum class TableAction { Edit, Remove };

    explicit RichTextEmbedObject(QObject* parent = nullptr);
    ~RichTextEmbedObject() override;

    // Registers this view for the document's embeds.
    void attach(QTextDocument* document);
    void setEditable(bool editable) { m_editable = editable; }

    // The document layout finds the drawing interface through qobject_cast; answered by hand because the
    // build's moc does not read Qt's interface declarations.
    void* qt_metacast(const char* name) override;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
        const QTextFormat& format) override;

    // Where a drawn table's button is, in document coordinates; none before the table is drawn.
    std::optional<QRectF> tableButtonRect(int position, TableAction action) const;
    // The table button under a point of the document's layout, with the embed's document position.
    std::optional<std::pair<TableAction, int>> tableActionAt(const QPointF& point) const;

private:
    struct TableButtons
    {
        QRectF edit;
        QRectF remove;
    };

    QImage imageOf(const QString& source);
    QTextDocument* tableDocument(const QJsonValue& value, qreal width);
    static qreal availableWidth(const QTextDocument* document);

    bool m_editable = false;
    QHash<QString, QImage> m_images;
    QHash<QString, std::shared_ptr<QTextDocument>> m_tables;
    QHash<int, TableButtons> m_tableButtons;
};

} // namespace oravela
