#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

class BusySpinner;
class TaskSectionPages;

// The files attached to one task as 96 px tiles (pictures through the image cache, other files by name),
// "Anexar arquivo" to add several at once (up to 10 MB each) and a close mark on each tile to remove it.
// Pictures open in the image viewer; other files in the system's handler, only when their address is the
// service's own. A list that could not be loaded says so with a retry.
class TaskAttachmentsSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 maxFileBytes = 10 * 1024 * 1024;

    explicit TaskAttachmentsSection(QString taskId, QWidget* parent = nullptr);

    void load();
    void add();
    void remove(const QJsonObject& attachment);
    void open(const QJsonObject& attachment);
    const JsonList& attachments() const { return m_attachments; }
    // The download address found for an attachment id.
    QString addressOf(const QString& attachmentId) const { return m_addresses.value(attachmentId); }
    bool isLoading() const { return m_loading; }
    bool isUploading() const { return m_uploading; }
    bool loadFailed() const { return m_failed; }

private:
    QCoro::Task<> loadNow();
    QCoro::Task<> addNow();
    void redraw();
    QWidget* tile(const QJsonObject& attachment, QWidget* parent);

    QString m_taskId;
    JsonList m_attachments;
    QHash<QString, QString> m_addresses;
    // Attachments whose deletion is on its way.
    QSet<QString> m_removing;
    // Attachments deleted while the list was being read: an answer read before the deletion still holds them.
    QSet<QString> m_removedDuringLoad;
    bool m_loading = true;
    bool m_uploading = false;
    bool m_failed = false;
    quint64 m_loadTicket = 0;
    QPushButton* m_attach;
    BusySpinner* m_attachSpinner;
    QWidget* m_tiles;
    TaskSectionPages* m_states;
};

// Whether an attachment is shown as a picture: a "file_type" beginning "image/", or none at all.
bool isTaskAttachmentImage(const QJsonObject& attachment);
// A file's name as its tile shows it: at most two lines, broken between words where it can, the second cut
// with "…".
QStringList taskAttachmentNameLines(const QString& name, const QFont& font, int width);

} // namespace oravela
