/*
 * Draws an entry's attachments as a compact row of round buttons and, on demand, as a scrolling
 * list in a dialog. attachmentStyle turns a MIME type into the colour, icon and label that the
 * dots and the list rows share, so a file looks the same in both. A dot starts
 * previewRecordAttachment, while the "+k" button opens showAttachmentListDialog with the whole
 * list. The click handlers keep their own copies of the JSON, so they don't depend on the caller's
 * data after construction.
 */
#include "core/widgets/files/record_attachment_dots.h"

#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/files/record_attachment_opener.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

// The first match wins, so the order of the tests decides.
// "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" contains both "sheet" and
// "document" and becomes Planilha because sheets are tested first; the presentationml type has
// only "document" and becomes Documento. An empty or unknown type falls through to Arquivo.
AttachmentStyle attachmentStyle(const QString& mimeType)
{
    // The parts below are in lower case, so "Application/PDF" has to be lowered to match.
    const QString kind = mimeType.toLower();
    const auto any = [&kind](std::initializer_list<const char*> parts) {
        for (const char* part : parts)
            if (kind.contains(QLatin1String(part)))
                return true;
        return false;
    };
    if (kind.contains(u"pdf"))
        return { QColor(0xC4, 0x5C, 0x4C), QStringLiteral("picture_as_pdf"), QStringLiteral("PDF") };
    if (kind.startsWith(u"image/"))
        return { QColor(0x5A, 0x7A, 0x9B), QStringLiteral("image"), QStringLiteral("Imagem") };
    if (any({ "sheet", "excel", "csv" }))
        return { QColor(0x5A, 0x8B, 0x6C), QStringLiteral("table_chart"), QStringLiteral("Planilha") };
    if (any({ "word", "document" }))
        return { QColor(0x2E, 0x6D, 0x8F), QStringLiteral("description"), QStringLiteral("Documento") };
    if (kind.startsWith(u"audio/"))
        return { QColor(0xA0, 0x75, 0x39), QStringLiteral("audiotrack"), QString::fromUtf8("Áudio") };
    if (kind.startsWith(u"video/"))
        return { QColor(0xA0, 0x75, 0x39), QStringLiteral("videocam"), QString::fromUtf8("Vídeo") };
    return { QColor(0x6F, 0x78, 0x73), QStringLiteral("insert_drive_file"), QStringLiteral("Arquivo") };
}

namespace {

constexpr int dotSize = 34;

// The kind's label is the fallback name, so a PDF without a name is titled "PDF".
QString attachmentTitle(const QJsonObject& attachment)
{
    return readText(attachment, u"name", attachmentStyle(readText(attachment, u"mime_type")).label);
}

// The radius is half the side, 34 / 2 = 17, which makes the square a circle. The fill is written
// with its alpha (#AARRGGBB), as the dots use a translucent one; a plain name() would drop it and
// paint the dot solid.
QString circleSheet(const QColor& fill, const QColor& text)
{
    // The program's button minimums and padding would stretch the circle into a pill; a sheet's sizes win
    // over a fixed size, so the circle's own are given here.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; padding: 0; "
                          "min-width: %4px; max-width: %4px; min-height: %4px; max-height: %4px; "
                          "font-weight: 700; font-size: 13px; }")
        .arg(fill.name(QColor::HexArgb), text.name())
        .arg(dotSize / 2)
        .arg(dotSize);
}

// The link of a stored file on the clipboard; a request that failed is said.
void copyAttachmentLink(QWidget* row, const QJsonObject& attachment)
{
    // An attachment without a stored file has no link to ask for, so the click does nothing.
    const std::optional<QString> storedFileId = jsonIdAsString(attachment.value(u"stored_file_id"));
    if (!storedFileId)
        return;
    whileAlive(
        row, readProvider(fileApiProvider).getStoredFileDownloadUrl(*storedFileId),
        [row](const QJsonObject& reply) {
            const QString url = readText(reply, u"download_url");
            // The order matters: the notice appears only after a non-empty address has been put on
            // the clipboard.
            if (!url.isEmpty() && copyToClipboard(url, row))
                AppNotice::info(row, QStringLiteral("Link copiado"));
        },
        [row](const std::exception_ptr& failure) {
            AppNotice::error(row, errorNotice(QStringLiteral("Erro ao copiar link"), failure));
        });
}

// One line of the list: icon, name over kind, then the open and copy buttons. The row is the
// context object of both connections and the widget on which notices appear, and each handler
// holds its own copy of the attachment.
QWidget* listRow(const QJsonObject& attachment, QWidget* parent)
{
    const AttachmentStyle style = attachmentStyle(readText(attachment, u"mime_type"));
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("attachmentListRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    auto* icon = new QLabel(row);
    icon->setPixmap(iconPixmap(style.icon, style.color, 22));
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new ElidedLabel(attachmentTitle(attachment), row);
    name->setObjectName(QStringLiteral("attachmentListName"));
    texts->addWidget(name);
    auto* kind = new QLabel(style.label, row);
    kind->setTextFormat(Qt::PlainText);
    kind->setProperty("textRole", QStringLiteral("caption"));
    texts->addWidget(kind);
    line->addLayout(texts, 1);
    auto* open = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Abrir / salvar"), row);
    QObject::connect(open, &AppIconButton::clicked, row, [row, attachment] { openRecordAttachment(row, attachment); });
    line->addWidget(open);
    auto* link = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Copiar link"), row);
    // Replaces the icon given to the constructor, so this button can be told apart from the one
    // that opens the file.
    link->setIconName(QStringLiteral("link"));
    QObject::connect(link, &AppIconButton::clicked, row, [row, attachment] { copyAttachmentLink(row, attachment); });
    line->addWidget(link);
    return row;
}

} // namespace

RecordAttachmentDots::RecordAttachmentDots(const QList<QJsonObject>& attachments, int maxVisible, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordAttachmentDots"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The layout alone could still leave the row some room, so an empty one is fixed at 0 by 0.
    if (attachments.isEmpty()) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFixedSize(0, 0);
        return;
    }
    // With 5 attachments and maxVisible 3, three dots and "+2" appear. With maxVisible 0 or
    // negative there are no dots, just "+5"; with 8 all five are dots and the button is left out.
    const qsizetype shown = std::min<qsizetype>(attachments.size(), std::max(0, maxVisible));
    for (qsizetype i = 0; i < shown; ++i)
        row->addWidget(makeDot(attachments.at(i)));
    if (attachments.size() > shown) {
        auto* more = new QPushButton(QStringLiteral("+%1").arg(attachments.size() - shown), this);
        more->setObjectName(QStringLiteral("recordAttachmentMore"));
        more->setFixedSize(dotSize, dotSize);
        more->setCursor(Qt::PointingHandCursor);
        more->setToolTip(QStringLiteral("Ver todos os %1 anexos").arg(attachments.size()));
        more->setStyleSheet(circleSheet(QColor(0xF1, 0xED, 0xE4), QColor(0x6F, 0x78, 0x73)));
        // The dialog gets the full list, including the files that already have a dot. The returned
        // task is not kept: a QCoro task starts at once and runs on without its handle.
        connect(
            more, &QPushButton::clicked, this, [this, attachments] { showAttachmentListDialog(this, attachments); });
        row->addWidget(more);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Builds one round button for a file. It takes the row as parent and as the context of the
// preview, and keeps its preview state in a dynamic property of the button itself.
QWidget* RecordAttachmentDots::makeDot(const QJsonObject& attachment)
{
    const AttachmentStyle style = attachmentStyle(readText(attachment, u"mime_type"));
    auto* dot = new QPushButton(this);
    dot->setObjectName(QStringLiteral("recordAttachmentDot"));
    dot->setProperty("kind", style.label);
    dot->setFixedSize(dotSize, dotSize);
    dot->setCursor(Qt::PointingHandCursor);
    dot->setIcon(themedIcon(style.icon, style.color));
    dot->setIconSize(QSize(18, 18));
    dot->setToolTip(attachmentTitle(attachment));
    // A copy is made translucent for the background; the icon keeps the solid colour, so it stands
    // out on a pale tint of itself.
    QColor fill = style.color;
    fill.setAlphaF(0.14F);
    dot->setStyleSheet(circleSheet(fill, style.color));
    // A double click on a file is common: one preview per dot until it closes.
    connect(dot, &QPushButton::clicked, this, [this, dot, attachment] {
        // Before the first click the property is not set, which reads as false.
        if (dot->property("previewing").toBool())
            return;
        // Raised before the task is created, because a QCoro task runs at once up to its first
        // real wait.
        dot->setProperty("previewing", true);
        const auto done = [dot] { dot->setProperty("previewing", false); };
        // Both endings lower the flag. If the failing one left it up, the dot would ignore every
        // later click.
        whileAlive(dot, previewRecordAttachment(this, attachment), done, [done](std::exception_ptr error) {
            done();
            reportUnexpectedError(error);
        });
    });
    return dot;
}

// Builds the dialog completely, then waits for it to close. The list is taken by value, so the
// coroutine owns its copy whatever the caller does with the original.
QCoro::Task<> showAttachmentListDialog(QWidget* context, QList<QJsonObject> attachments)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("attachmentListDialog"));
    dialog->resize(int(DialogMetrics::dialogWidth(context, 460)), dialog->height());
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(new AppDialogTitle(QStringLiteral("Anexos (%1)").arg(attachments.size()), dialog));
    // A long list scrolls inside the dialog, which keeps to the window's height.
    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("attachmentListScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget(scroll);
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        // Dividers go between rows, not before the first: 3 attachments give 2 dividers.
        if (i > 0) {
            auto* divider = new QFrame(rows);
            divider->setFrameShape(QFrame::HLine);
            divider->setProperty("role", QStringLiteral("divider"));
            list->addWidget(divider);
        }
        list->addWidget(listRow(attachments.at(i), rows));
    }
    scroll->setWidget(rows);
    // Has to come after setWidget, which turns the widget's background filling on; set earlier,
    // this would be undone.
    rows->setAutoFillBackground(false);
    const QWidget* window = context ? context->window() : nullptr;
    // The rows may use what dialogHeight allows less 140 pixels for the rest of the dialog.
    // Without a context window the limit is a flat 480.
    const int room = window ? int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.8)) - 140 : 480;
    // The area is as high as its rows until the limit, then scrolls. With a room of 460, rows of
    // 200 give 200 and rows of 900 give 460. The floor of 120 keeps the upper bound above 0 in a
    // tiny window, as std::clamp requires.
    scroll->setFixedHeight(std::clamp(rows->sizeHint().height(), 0, std::max(120, room)));
    column->addWidget(scroll, 1);
    auto* close = makeTextButton(QStringLiteral("Fechar"), dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &AppDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    const QString key = QStringLiteral("attachmentList");
    // The coroutine is suspended here until the dialog closes. How it was closed makes no
    // difference to the caller, so the result is dropped.
    const std::optional<QVariant> closed = co_await runAppDialog(dialog, key);
    Q_UNUSED(closed);
}

} // namespace oravela

#include "moc_record_attachment_dots.cpp"
