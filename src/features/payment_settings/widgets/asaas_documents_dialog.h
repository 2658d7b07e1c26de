#pragma once

#include "core/api/api_request.h"
#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QVBoxLayout;

namespace oravela {

// The largest document the provider takes.
inline constexpr qint64 maxAccountDocumentBytes = 10 * 1024 * 1024;

// "Documentos da conta Asaas": the document groups the provider asks for, with each file sent and its review.
// Files are added, replaced and removed here where the provider takes them through the program; the others
// open the provider's secure page. One action at a time; the dialog shows each outcome without reloading.
class AsaasDocumentsDialog : public AppDialog
{
    Q_OBJECT

public:
    AsaasDocumentsDialog(QWidget* context, QString accountId, const QJsonObject& readiness);

    const JsonList& groups() const { return m_groups; }
    const QString& busyKey() const { return m_busyKey; }
    bool changed() const { return m_changed; }

private:
    void render();
    QWidget* groupCard(int groupIndex, const QJsonObject& group, QWidget* parent);
    QWidget* fileRow(int groupIndex, int fileIndex, const QJsonObject& file, bool hosted, QWidget* parent);
    QCoro::Task<std::optional<PickedFile>> pickDocument();
    QCoro::Task<std::optional<PickedFile>> photographDocument();
    QCoro::Task<> upload(int groupIndex);
    QCoro::Task<> replace(int groupIndex, int fileIndex);
    QCoro::Task<> remove(int groupIndex, int fileIndex);
    // One change of a group's files, as upload, replace and remove each make it.
    struct GroupFilesChange
    {
        int groupIndex = 0;
        QString busyKey;
        QString success;
        QString failure;
        // What the user asked for: asked again after a lost answer, it is sent under the first keys.
        QByteArray attempt;
    };
    QCoro::Task<> sendChange(GroupFilesChange change, std::function<QCoro::Task<QJsonArray>()> write);
    QCoro::Task<> changeGroupFiles(GroupFilesChange change, QCoro::Task<QJsonArray> files);
    void setBusy(QString key);

    QString m_accountId;
    JsonList m_groups;
    QStringList m_rejectReasons;
    QString m_busyKey;
    bool m_changed = false;
    RetriedWrite<QByteArray> m_sends;
    QVBoxLayout* m_list;
    QWidget* m_close;
    QWidget* m_scroll;
    int m_maxHeight = 520;
};

// A chosen file as the provider gets it: none (with its notice) when it is too large or empty. An image is
// re-encoded as JPEG at most 2400 px a side and named ".jpg".
std::optional<PickedFile> accountDocumentFromPath(QWidget* context, const QString& path, bool asImage);

QCoro::Task<> showAsaasDocumentsDialog(QWidget* context, QString accountId, QJsonObject readiness);

} // namespace oravela
