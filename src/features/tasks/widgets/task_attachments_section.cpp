/*
 * Lists a task's attachments as tiles and lets the user open, remove and add them. loadNow reads
 * the list, then a download address for each stored file, and puts both into m_attachments and
 * m_addresses. redraw builds the tiles, the button and the shown page from the fields, so a change
 * of state is followed by a call to it. Loads, removals and uploads can overlap: m_loadTicket
 * drops outdated loads, and m_removing and m_removedDuringLoad keep removals consistent with them.
 * Coroutines check a QPointer after their waits, since the section may be gone.
 */
#include "features/tasks/widgets/task_attachments_section.h"

#include "core/api/file/file_api.h"
#include "core/api/request_owner.h"
#include "core/api/task/task_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/tasks/widgets/task_section_pages.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int taskAttachmentTile = 96;

// A file that is not shown as a picture: its icon over its name.
class TaskFileTile : public QAbstractButton
{
public:
    TaskFileTile(const QString& name, QWidget* parent)
        : QAbstractButton(parent)
        , m_name(name)
    {
        setFixedSize(taskAttachmentTile, taskAttachmentTile);
        setAccessibleName(name);
        setToolTip(name);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppColorsExt& colors = appColors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, colors.borderSoft);
        // In the 96 px tile the icon starts at x 34 and ends at y 42; the name follows from y 48,
        // 84 px wide, with room for two lines.
        painter.drawPixmap(QRect(width() / 2 - 14, 14, 28, 28), iconPixmap(u"description", colors.inkMuted, 28));
        QFont small = font();
        small.setPixelSize(11);
        painter.setFont(small);
        painter.setPen(colors.inkSoft);
        const QFontMetrics metrics(small);
        const QRect text(6, 48, width() - 12, 2 * metrics.height());
        const QStringList lines = taskAttachmentNameLines(m_name, small, text.width());
        for (int line = 0; line < lines.size(); ++line) {
            painter.drawText(QRect(text.left(), text.top() + line * metrics.height(), text.width(), metrics.height()),
                Qt::AlignHCenter, lines.at(line));
        }
        // Painted last so that the tile's fill and text do not cover the ring.
        paintFocusRing(painter, *this, QRectF(rect()), 6, currentAccent().focus);
    }

private:
    QString m_name;
};

// The remove mark in a tile's corner: a white cross on a dark round badge.
class TaskRemoveMark : public QAbstractButton
{
public:
    explicit TaskRemoveMark(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(22, 22);
        setToolTip(QStringLiteral("Remover anexo"));
        setAccessibleName(QStringLiteral("Remover anexo"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 138));
        painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
        // The 14 px cross sits 4 px from each edge of the 22 px badge.
        painter.drawPixmap(QRect(4, 4, 14, 14), iconPixmap(u"close", Qt::white, 14));
        paintFocusRing(painter, *this, QRectF(rect()), width() / 2.0, currentAccent().focus);
    }
};

// The attachment's id as text, or an empty string when it has none. m_addresses, m_removing and
// m_removedDuringLoad all use it as their key, so lookups must go through this function.
QString taskAttachmentId(const QJsonObject& attachment)
{
    return jsonIdAsString(attachment.value(u"id")).value_or(QString());
}

} // namespace

// Splits a name into at most two lines: the layout decides where the first one breaks, and
// whatever is left is elided into the second. With room for just the first word, "relatorio
// final.pdf" gives "relatorio" and "final.pdf".
QStringList taskAttachmentNameLines(const QString& name, const QFont& font, int width)
{
    QTextLayout layout(name, font);
    QTextOption option;
    // Breaks at a word boundary where it can, and inside a word otherwise, so a long name without
    // spaces still fills the first line instead of overflowing.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        // The line has no text length until its width is set, so this comes before textLength is
        // read.
        first.setLineWidth(width);
        lines.append(name.mid(first.textStart(), first.textLength()).trimmed());
        if (first.textLength() < name.size()) {
            const QString rest = name.mid(first.textStart() + first.textLength()).trimmed();
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
        }
    }
    layout.endLayout();
    return lines;
}

// An attachment without a usable type counts as a picture: "image/png" and a missing or empty type
// give true, "application/pdf" gives false.
bool isTaskAttachmentImage(const QJsonObject& attachment)
{
    const QJsonValue type = attachment.value(u"file_type");
    if (!type.isString() || type.toString().isEmpty())
        return true;
    return type.toString().startsWith(QStringLiteral("image/"));
}

TaskAttachmentsSection::TaskAttachmentsSection(QString taskId, QWidget* parent)
    : QWidget(parent)
    , m_taskId(std::move(taskId))
{
    setObjectName(QStringLiteral("taskAttachmentsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(taskSectionHeader(QStringLiteral("image"), QStringLiteral("Anexos"), this), 1);
    m_attach = makeTextButton(QStringLiteral("Anexar arquivo"), this);
    m_attach->setObjectName(QStringLiteral("task-attach-file"));
    m_attach->setIcon(themedIcon(u"attach_file", currentAccent().primary));
    m_attachSpinner = new BusySpinner(14, currentAccent().primary, m_attach);
    // The spinner is a child of the button, laid over the left side where the icon goes; redraw
    // removes the icon while it is visible.
    m_attachSpinner->move(6, 13);
    m_attachSpinner->hide();
    connect(m_attach, &QPushButton::clicked, this, &TaskAttachmentsSection::add);
    header->addWidget(m_attach);
    column->addLayout(header);

    m_tiles = new QWidget;
    m_tiles->setObjectName(QStringLiteral("taskAttachmentTiles"));
    // The layout installs itself on m_tiles; redraw fetches it from there and casts it back to
    // FlowLayout, so the type must stay the same in both places.
    new FlowLayout(m_tiles, 8, 8);
    m_states = new TaskSectionPages(
        QStringLiteral("Nenhum anexo."), QStringLiteral("Não foi possível carregar os anexos."), m_tiles, this);
    connect(m_states, &TaskSectionPages::retryRequested, this, &TaskAttachmentsSection::load);
    column->addWidget(m_states);
    // Comes last because loadNow calls redraw before its first wait, and redraw uses the button,
    // the spinner, the tiles and the pages created above.
    load();
}

void TaskAttachmentsSection::load()
{
    // The completion callback is empty because loadNow stores its result, or its failure, in the
    // fields and redraws by itself.
    whileAlive(this, loadNow(), [] {});
}

QCoro::Task<> TaskAttachmentsSection::loadNow()
{
    const QPointer<TaskAttachmentsSection> self(this);
    // Each load takes a new number and counts only while it is the latest. If load 2 starts while
    // load 1 waits, load 1 finds 2 in m_loadTicket and leaves the fields to load 2, m_loading
    // included.
    const quint64 ticket = ++m_loadTicket;
    m_loading = true;
    m_failed = false;
    // Removals confirmed before this point precede the new request, so only those confirmed from
    // now on need to be filtered out of its answer.
    m_removedDuringLoad.clear();
    redraw();
    const QString taskId = m_taskId;
    JsonList attachments;
    try {
        const RequestOwnerGuard owner(this);
        QCoro::Task<JsonList> listing = readProvider(taskApiProvider).getTaskAttachments(taskId);
        auto awaitedAttachments = co_await std::move(listing);
        attachments = std::move(awaitedAttachments);
    } catch (...) {
        // The failure of an outdated load must not end the loading state of the newer one or mark
        // it as failed.
        if (!self || ticket != m_loadTicket)
            co_return;
        m_loading = false;
        m_failed = true;
        redraw();
        co_return;
    }
    if (!self)
        co_return;
    QHash<QString, QString> addresses;
    // The addresses are asked for one after another, and the new tiles appear only after the last
    // reply. An attachment without a stored file is skipped here but still gets a tile.
    for (QJsonObject attachment : attachments) {
        const std::optional<QString> storedFileId = jsonIdAsString(attachment.value(u"stored_file_id"));
        if (!storedFileId || storedFileId->isEmpty())
            continue;
        try {
            const RequestOwnerGuard owner(this);
            QCoro::Task<QJsonObject> asking = readProvider(fileApiProvider).getStoredFileDownloadUrl(*storedFileId);
            const QJsonObject reply = co_await std::move(asking);
            if (!self)
                co_return;
            const QString address = readText(reply, u"download_url");
            if (!address.isEmpty())
                addresses.insert(taskAttachmentId(attachment), address);
        } catch (...) {
            // That tile alone shows its name without an address.
            if (!self)
                co_return;
        }
    }
    if (ticket != m_loadTicket)
        co_return;
    // The server may have made this list before it carried out a removal that was confirmed
    // meanwhile; without the filter the removed tile would come back.
    attachments.removeIf(
        [this](const QJsonObject& attachment) { return m_removedDuringLoad.contains(taskAttachmentId(attachment)); });
    m_removedDuringLoad.clear();
    m_attachments = std::move(attachments);
    m_addresses = std::move(addresses);
    m_loading = false;
    redraw();
}

void TaskAttachmentsSection::redraw()
{
    m_attach->setEnabled(!m_uploading);
    m_attach->setText(m_uploading ? QStringLiteral("Enviando...") : QStringLiteral("Anexar arquivo"));
    m_attach->setIcon(m_uploading ? QIcon() : themedIcon(u"attach_file", currentAccent().primary));
    m_attachSpinner->setVisible(m_uploading);
    auto* flow = static_cast<FlowLayout*>(m_tiles->layout());
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop because redraw can run inside the click of a
            // remove mark that belongs to one of these tiles. Hiding them first keeps the old
            // tiles from showing beside the new ones until then.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item over to the caller, and deleting it does not delete its
        // widget.
        delete item;
    }
    for (const QJsonObject& attachment : std::as_const(m_attachments))
        flow->addWidget(tile(attachment, m_tiles));
    // The loading and failure pages appear only when there is nothing to show: a reload, even a
    // failed one, keeps the tiles already there.
    if (m_loading && m_attachments.isEmpty())
        m_states->showPage(TaskSectionPages::Shown::loading);
    else if (m_failed && m_attachments.isEmpty())
        m_states->showPage(TaskSectionPages::Shown::failed);
    else
        m_states->showPage(m_attachments.isEmpty() ? TaskSectionPages::Shown::empty : TaskSectionPages::Shown::content);
}

QWidget* TaskAttachmentsSection::tile(const QJsonObject& attachment, QWidget* parent)
{
    const QString address = m_addresses.value(taskAttachmentId(attachment));
    QAbstractButton* shown = nullptr;
    // A picture whose address could not be read also falls back to the tile with its name.
    if (isTaskAttachmentImage(attachment) && !address.isEmpty())
        shown = new RemoteImageThumbnail(QUrl(address), taskAttachmentTile, parent);
    else
        shown = new TaskFileTile(readText(attachment, u"file_name", QStringLiteral("Arquivo")), parent);
    shown->setObjectName(QStringLiteral("taskAttachmentTile"));
    shown->setCursor(address.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The attachment is captured by value, since m_attachments may be replaced while the tile
    // exists.
    connect(shown, &QAbstractButton::clicked, this, [this, attachment] { open(attachment); });
    auto* remove = new TaskRemoveMark(shown);
    remove->setObjectName(QStringLiteral("taskAttachmentRemove"));
    remove->setEnabled(!m_removing.contains(taskAttachmentId(attachment)));
    // With a 96 px tile and a 22 px mark this is x 70, leaving 4 px to the right edge and to the
    // top.
    remove->move(taskAttachmentTile - remove->width() - 4, 4);
    connect(remove, &QAbstractButton::clicked, this, [this, attachment] { this->remove(attachment); });
    return shown;
}

void TaskAttachmentsSection::open(const QJsonObject& attachment)
{
    const QString address = m_addresses.value(taskAttachmentId(attachment));
    // A tile without an address does nothing when clicked, which matches the arrow cursor that
    // tile() gave it.
    if (address.isEmpty())
        return;
    if (!isTaskAttachmentImage(attachment)) {
        openLinkOrNotice(this, address, QStringLiteral("Não foi possível abrir o anexo."));
        return;
    }
    auto* viewer = new ImageViewerDialog(
        this, { { readText(attachment, u"file_name", QStringLiteral("Imagem")), QUrl(address), {} } });
    viewer->setObjectName(QStringLiteral("taskAttachmentViewer"));
    // open() returns at once, so the viewer deletes itself when it is closed.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->open();
}

void TaskAttachmentsSection::remove(const QJsonObject& attachment)
{
    const QString id = taskAttachmentId(attachment);
    // A second click while the first is answered would delete it twice and tell the refusal of the second.
    if (m_removing.contains(id))
        return;
    // Inserted before redraw, which rebuilds the tile with its remove mark disabled. Both
    // callbacks below take the id out again.
    m_removing.insert(id);
    redraw();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(taskApiProvider).deleteTaskAttachment(m_taskId, id),
        [this, id] {
            m_removing.remove(id);
            // The load under way may bring this attachment back in its answer, so loadNow is told
            // to leave it out.
            if (m_loading)
                m_removedDuringLoad.insert(id);
            JsonList kept;
            for (const QJsonObject& shown : std::as_const(m_attachments)) {
                if (taskAttachmentId(shown) != id)
                    kept.append(shown);
            }
            m_attachments = std::move(kept);
            redraw();
        },
        [this, id](std::exception_ptr error) {
            // The tile was never taken out of m_attachments, so freeing the id and redrawing is
            // enough to make its mark clickable again.
            m_removing.remove(id);
            redraw();
            AppNotice::show(this, errorNotice(QStringLiteral("Não foi possível excluir o anexo"), error));
            // It may be gone though the answer was lost: the tiles read again show what the task keeps.
            if (isOutcomeUnknown(error))
                load();
        });
}

void TaskAttachmentsSection::add()
{
    if (m_uploading)
        return;
    whileAlive(this, addNow(), [] {});
}

QCoro::Task<> TaskAttachmentsSection::addNow()
{
    const QPointer<TaskAttachmentsSection> self(this);
    FilePickOptions options;
    options.multiple = true;
    QCoro::Task<std::optional<QList<ChosenFile>>> picking = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> chosen = co_await std::move(picking);
    // Nothing has changed up to here, so leaving the picker without files needs no redraw or
    // reload.
    if (!self || !chosen || chosen->isEmpty())
        co_return;
    QList<ChosenFile> accepted;
    QStringList refused;
    for (const ChosenFile& file : *chosen) {
        // A file of exactly maxFileBytes is still accepted. Files that are too large are named in
        // one notice and do not hold back the others.
        if (file.bytes.size() > maxFileBytes)
            refused.append(file.name);
        else
            accepted.append(file);
    }
    if (!refused.isEmpty())
        AppNotice::show(
            this, QStringLiteral("Arquivo acima de 10 MB não entra: ") + refused.join(QStringLiteral(", ")));
    if (accepted.isEmpty())
        co_return;
    m_uploading = true;
    redraw();
    const QString taskId = m_taskId;
    // The files go up one at a time, each in two steps: the upload gives the stored file's id, and
    // the link that attaches it to the task needs that id.
    for (ChosenFile file : accepted) {
        try {
            const RequestOwnerGuard owner(this);
            const QString resourceType = QStringLiteral("task_attachment");
            const std::optional<QByteArray> bytes = file.bytes;
            QCoro::Task<QString> uploading
                = uploadStoredFile(readProvider(fileApiProvider), file.name, bytes, resourceType);
            const QString storedFileId = co_await std::move(uploading);
            if (!self)
                co_return;
            const QJsonObject link { { "stored_file_id", storedFileId }, { "file_name", file.name } };
            QCoro::Task<QJsonObject> linking = readProvider(taskApiProvider).createTaskAttachment(taskId, link);
            co_await std::move(linking);
            if (!self)
                co_return;
        } catch (...) {
            if (!self)
                co_return;
            AppNotice::show(
                this, errorNotice(QStringLiteral("Não foi possível anexar o arquivo"), std::current_exception()));
            // The first failure stops the rest of the batch, while files linked before it stay
            // attached. Leaving the loop instead of returning lets the code below end the
            // uploading state and reload.
            break;
        }
    }
    m_uploading = false;
    redraw();
    // Reads the list again instead of adding tiles by hand, because the new attachments' own ids
    // and addresses come from the server. It also runs after a failure, to show the files that did
    // get through.
    QCoro::Task<> reloading = loadNow();
    co_await std::move(reloading);
}

} // namespace oravela

#include "moc_task_attachments_section.cpp"
