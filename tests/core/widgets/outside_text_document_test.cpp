// A document showing outside text reads nothing its HTML names: no picture or style sheet from a file, a
// share of another computer or the network, in a document of its own or inside a text edit. Inline
// pictures still draw.

#include "core/widgets/foundation/outside_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

QByteArray outsidePng(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lays the document out and paints it, as a bubble or a preview does.
qreal paintedHeight(QTextDocument& document)
{
    // The width is fixed first because the height depends on where lines wrap. Only the laid-out
    // height is returned; the pixels on the canvas are not looked at.
    document.setTextWidth(400);
    QImage canvas(400, 400, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    document.documentLayout()->draw(&painter, {});
    return document.size().height();
}

} // namespace

TEST(OutsideTextDocument, ReadsNoPictureOrStyleSheetItsHtmlNames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("foto.png"));
    // On high-density screens Qt looks for an "@2x" file beside a picture, so that one exists too
    // and would be found if files were read.
    const QString twin = folder.filePath(QStringLiteral("foto@2x.png"));
    const QString sheet = folder.filePath(QStringLiteral("estilo.css"));
    for (const QString& path : { picture, twin }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // At 300 pixels high, this picture would push the document past the limit of 100 checked
        // below if it were loaded.
        file.write(outsidePng({ 300, 300 }));
    }
    QFile css(sheet);
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    // Text of 200 pixels makes a style sheet that was read visible in the height, as the picture
    // does for itself.
    css.write("p { font-size: 200px; }");
    css.close();
    const QString fileAddress = QUrl::fromLocalFile(picture).toString();
    const QStringList pages {
        "<p>a</p><img src=\"" + picture + "\">",
        "<p>a</p><img src=\"" + fileAddress + "\">",
        "<p>a</p><img src=\"" + fileAddress + "\" width=\"300\">",
        "<p>a</p><img src=\"//servidor/compartilhado/foto.png\">",
        "<p>a</p><img src=\"https://imagens.example/foto.png\">",
        "<p>a</p><table background=\"" + picture + "\"><tr><td>x</td></tr></table>",
        "<html><head><link rel=\"stylesheet\" href=\"" + sheet + "\"></head><body><p>a</p></body></html>",
    };
    for (const QString& html : pages) {
        SCOPED_TRACE(html.toStdString());
        OutsideTextDocument alone;
        alone.setHtml(html);
        EXPECT_LT(paintedHeight(alone), 100);
        // Asking for a resource the document does not hold makes it try to load it, so this tests
        // the loading directly, for the address both as a file URL and as a bare path.
        EXPECT_FALSE(alone.resource(QTextDocument::ImageResource, QUrl(fileAddress)).isValid());
        EXPECT_FALSE(alone.resource(QTextDocument::ImageResource, QUrl(picture)).isValid());

        QTextEdit edit;
        // The edit is the parent and so deletes the document. It also matters to the test: a plain
        // QTextDocument hands loading on to a QTextEdit it belongs to, a second way to the file
        // that a document on its own does not have.
        auto* shown = new OutsideTextDocument(&edit);
        edit.setDocument(shown);
        shown->setHtml(html);
        edit.resize(400, 300);
        edit.show();
        EXPECT_LT(paintedHeight(*shown), 100);
        EXPECT_FALSE(shown->resource(QTextDocument::ImageResource, QUrl(picture)).isValid());
    }
}

TEST(OutsideTextDocument, InlinePicturesDrawAtTheirSize)
{
    // The picture is 40 wide and 120 high, so a height worked out from the width differs from one
    // taken as it is.
    const QString inline40 = "data:image/png;base64," + QString::fromLatin1(outsidePng({ 40, 120 }).toBase64());
    const struct
    {
        const char* name;
        QString html;
        // The least height expected. A width of 20 is half of 40, so the 120 becomes 60; with both
        // sizes given, the 200 is taken whatever the proportions.
        qreal height;
    } cases[] = {
        { "as it is", "<img src=\"" + inline40 + "\">", 120 },
        { "by its width", "<img src=\"" + inline40 + "\" width=\"20\">", 60 },
        { "by both", "<img src=\"" + inline40 + "\" width=\"10\" height=\"200\">", 200 },
        { "an inline type not taken", "<img src=\"data:text/html;base64,PGI+eDwvYj4=\">", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutsideTextDocument document;
        // Without its default margin, the document's height is that of the picture's line alone.
        document.setDocumentMargin(0);
        document.setHtml(c.html);
        const qreal height = paintedHeight(document);
        EXPECT_GE(height, c.height);
        // The 30 pixels leave room for what the line adds around the picture, such as the descent
        // of the font below it. For the type not taken, they allow an empty line.
        EXPECT_LT(height, c.height + 30);
    }
}
