#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

// Why a document or prescription should leave the record; the answer is the trimmed text.
class DeletionReasonDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("documentDeletionReason");

    DeletionReasonDialog(QWidget* context, const QString& title, const QString& explanation);

    QPlainTextEdit* reasonField() const { return m_reason; }
    QPushButton* requestButton() const { return m_request; }

private:
    QPlainTextEdit* m_reason;
    QPushButton* m_request;
};

// nullopt when dismissed; the trimmed reason (maybe empty) otherwise.
QCoro::Task<std::optional<QString>> askDeletionReason(QWidget* context, QString title, QString explanation);

} // namespace oravela
