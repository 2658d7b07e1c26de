#include "core/widgets/foundation/outside_text_document.h"

#include "core/rich_text/rich_text_safety.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextImageFormat>

namespace oravela {

namespace {

// Takes the pictures' place in the layout. Qt's own handler would open a picture's name from disk when the
// document has none for it (and look for its "@2x" twin there first), whatever loadResource answers.
class InlinePictureHandler : public QObject, public QTextObjectInterface
{
public:
    using QObject::QObject;

    // The layout finds the drawing interface through qobject_cast; answered by hand, as the build's moc
    // does not read Qt's interface declarations.
    void* qt_metacast(const char* name) override
    {
        if (name && qstrcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
            return static_cast<QTextObjectInterface*>(this);
        return QObject::qt_metacast(name);
    }

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        const QImage image = pictureOf(document, format);
        if (image.isNull())
            return {};
        const QTextImageFormat picture = format.toImageFormat();
        QSizeF size = image.deviceIndependentSize();
        const bool wide = picture.hasProperty(QTextFormat::ImageWidth);
        const bool tall = picture.hasProperty(QTextFormat::ImageHeight);
        if (wide && tall)
            return { picture.width(), picture.height() };
        if (wide && size.width() > 0)
            return { picture.width(), size.height() * picture.width() / size.width() };
        if (tall && size.height() > 0)
            return { size.width() * picture.height() / size.height(), picture.height() };
        return size;
    }

    void drawObject(
        QPainter* painter, const QRectF& rect, QTextDocument* document, int, const QTextFormat& format) override
    {
        const QImage image = pictureOf(document, format);
        if (!image.isNull())
            painter->drawImage(rect, image);
    }

private:
    static QImage pictureOf(QTextDocument* document, const QTextFormat& format)
    {
        const QString name = format.toImageFormat().name();
        if (!isSafeImageSource(name))
            return {};
        return qvariant_cast<QImage>(document->resource(QTextDocument::ImageResource, QUrl(name)));
    }
};

} // namespace

OutsideTextDocument::OutsideTextDocument(QObject* parent)
    : QTextDocument(parent)
{
    documentLayout()->registerHandler(QTextFormat::ImageObject, new InlinePictureHandler(this));
}

QVariant OutsideTextDocument::loadResource(int type, const QUrl& name)
{
    const QString source = name.toString(QUrl::FullyEncoded);
    if (type != QTextDocument::ImageResource || !isSafeImageSource(source))
        return {};
    const QByteArray data = source.mid(source.indexOf(u',') + 1).toLatin1();
    const QImage image = QImage::fromData(QByteArray::fromBase64(data));
    return image.isNull() ? QVariant() : QVariant(image);
}

} // namespace oravela

#include "moc_outside_text_document.cpp"
