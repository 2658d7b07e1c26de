/*
 * Shows a rich text editor beside two previews of the same sample text. galleryDocument()
 * assembles the sample as a Delta, with galleryAttributes() supplying the formats and
 * galleryPictureSource() an inline picture. richTextSection() builds that document twice, once for
 * the editor's controller and once as JSON for the previews, so typing in the editor leaves the
 * previews as they were.
 */
#include "gallery_rich_text.h"

#include "core/rich_text/document_table_data.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_editor.h"

#include "gallery_section.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela::gallery {

namespace {

// Draws a small picture in memory and returns it as a data URI, so the sample document depends on
// no file or network. Base64 output is plain ASCII, which makes the Latin-1 conversion lossless.
QString galleryPictureSource()
{
    QImage image(160, 72, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it has to be filled first. The QColor wrapper
    // matters: it makes the six-digit value opaque, whereas fill() with the bare number would
    // store it with zero alpha.
    image.fill(QColor(0xE8F5E9));
    QPainter painter(&image);
    painter.setBrush(QColor(0x2E7D32));
    painter.setPen(Qt::NoPen);
    // A radius of 24 around (36, 36) covers 12 to 60 on both axes, inside the height of 72. The
    // text box then starts at 68 and is 92 wide, which ends exactly at the image width of 160.
    painter.drawEllipse(QPoint(36, 36), 24, 24);
    painter.setPen(QColor(0x1B5E20));
    painter.drawText(QRect(68, 0, 92, 72), Qt::AlignVCenter, QStringLiteral("Imagem"));
    // Ends painting before the image is encoded, so the painter no longer holds the image while
    // save() reads it.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Turns a braced list of pairs into the attribute object of one insert. If a key is repeated, the
// later value replaces the earlier one.
QJsonObject galleryAttributes(std::initializer_list<std::pair<QString, QJsonValue>> values)
{
    QJsonObject object;
    for (const auto& [key, value] : values)
        object.insert(key, value);
    return object;
}

// Builds a fresh copy of the sample on each call. In a Delta, inline formats sit on the text
// itself, while line formats sit on the newline that ends the line. "Evolução clínica" is
// therefore inserted plain, and the newline after it carries header 1.
Delta galleryDocument()
{
    // Two rows of two cells, each cell being its own list of insert operations that ends in a
    // newline. The table enters the document below as one encoded embed.
    DocumentTableData table(
        { { { QJsonObject { { "insert", "Medicamento\n" } } }, { QJsonObject { { "insert", "Dose\n" } } } },
            { { QJsonObject { { "insert", "Dipirona\n" } } }, { QJsonObject { { "insert", "500 mg\n" } } } } });
    Delta document;
    // Order matters throughout this chain: moving a newline moves its heading, list or quote
    // format to another line. The plain ".\n" closes the paragraph of inline formats without
    // adding a line format, and each embed is followed by a newline of its own.
    document.insert(QStringLiteral("Evolução clínica"))
        .insert(QStringLiteral("\n"), galleryAttributes({ { "header", 1 } }))
        .insert(QStringLiteral("Negrito"), galleryAttributes({ { "bold", true } }))
        .insert(QStringLiteral(", "))
        .insert(QStringLiteral("itálico"), galleryAttributes({ { "italic", true } }))
        .insert(QStringLiteral(", "))
        .insert(QStringLiteral("sublinhado"), galleryAttributes({ { "underline", true } }))
        .insert(QStringLiteral(", "))
        .insert(QStringLiteral("tachado"), galleryAttributes({ { "strike", true } }))
        .insert(QStringLiteral(", "))
        .insert(QStringLiteral("cor"), galleryAttributes({ { "color", "#C62828" } }))
        .insert(QStringLiteral(", "))
        .insert(QStringLiteral("marca-texto"), galleryAttributes({ { "background", "#ffff00" } }))
        .insert(QStringLiteral(", "))
        .insert(QStringLiteral("grande"), galleryAttributes({ { "size", "large" } }))
        .insert(QStringLiteral(", "))
        .insert(QStringLiteral("serifa"), galleryAttributes({ { "font", "serif" } }))
        .insert(QStringLiteral(" e "))
        .insert(QStringLiteral("link"), galleryAttributes({ { "link", "https://clinica.example" } }))
        .insert(QStringLiteral(".\n"))
        .insert(QStringLiteral("Título 2"))
        .insert(QStringLiteral("\n"), galleryAttributes({ { "header", 2 } }))
        .insert(QStringLiteral("Repouso relativo"))
        .insert(QStringLiteral("\n"), galleryAttributes({ { "list", "bullet" } }))
        .insert(QStringLiteral("Hidratação"))
        .insert(QStringLiteral("\n"), galleryAttributes({ { "list", "bullet" }, { "indent", 1 } }))
        .insert(QStringLiteral("Retorno em 7 dias"))
        .insert(QStringLiteral("\n"), galleryAttributes({ { "list", "ordered" } }))
        .insert(QStringLiteral("Exames entregues"))
        .insert(QStringLiteral("\n"), galleryAttributes({ { "list", "checked" } }))
        .insert(QStringLiteral("Paciente orientado quanto aos sinais de alarme."))
        .insert(QStringLiteral("\n"), galleryAttributes({ { "blockquote", true } }))
        .insert(QStringLiteral("Centralizado"))
        .insert(QStringLiteral("\n"), galleryAttributes({ { "align", "center" } }))
        .insertEmbed({ { QStringLiteral("ovl-table"), table.encode() } })
        .insert(QStringLiteral("\n"))
        .insertEmbed({ { QStringLiteral("image"), galleryPictureSource() } })
        .insert(QStringLiteral("\n"));
    return document;
}

} // namespace

QWidget* richTextSection()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("richTextGallery"));
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto* controller = new RichTextController(galleryDocument(), holder);
    // Designated initialisers must follow the order in which the options are declared, and an
    // option not named here keeps its default.
    holderLayout->addWidget(new RichTextEditor(controller,
        { .placeholder = QStringLiteral("Escreva a evolução…"),
            .minHeight = 420,
            .showFontFamily = true,
            .showFontSize = true,
            .showLink = true,
            .allowImages = true,
            .allowTables = true },
        holder));
    // The stretch factors 3 and 2 share the width between editor and previews, about 600 to 400
    // pixels out of 1000, as far as their size limits allow.
    row->addWidget(holder, 3);
    auto* previews = new QVBoxLayout;
    const QJsonValue ops = galleryDocument().toJson();
    // Both previews read the same operations. They differ in the third argument alone, given as 2
    // here and left at its default in the next line.
    previews->addWidget(new RichContentPreview(QString(), ops, 2));
    previews->addWidget(new RichContentPreview(QString(), ops));
    previews->addStretch(1);
    row->addLayout(previews, 2);
    return gallerySection(QStringLiteral("Editor de texto rico"), row);
}

} // namespace oravela::gallery
