#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

namespace oravela {

// One capture's background upload. Its failure is kept, never thrown at the event loop: only a caller
// awaiting `fileId` sees it.
class PendingShotUpload : public QObject
{
    Q_OBJECT

public:
    // Starts waiting on `upload` (which answers the stored file's id).
    static std::shared_ptr<PendingShotUpload> start(QCoro::Task<QString> upload);

    bool isDone() const { return m_done; }
    bool hasFailed() const { return m_done && m_failure; }
    // The stored file's id once the upload ends; rethrows its failure.
    QCoro::Task<QString> fileId();

Q_SIGNALS:
    void finished();

private:
    static QCoro::Task<> follow(std::shared_ptr<PendingShotUpload> self, QCoro::Task<QString> upload);

    bool m_done = false;
    QString m_id;
    std::exception_ptr m_failure;
};

} // namespace oravela
