#pragma once

#include "core/api/retried_write.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;
class BusySpinner;

// "Importar do relógio de ponto": sends a wall clock's AFD file with the first day whose punches count, and
// shows what the service made of it (imported, already there, before the day, identifiers of nobody in the
// team). It answers whether the last import added punches, or one may have (its answer lost).
class RepImportDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("time_clock_rep_import");

    explicit RepImportDialog(QWidget* context);

    QDate from() const { return m_from; }
    QStringList shownLines() const;
    QString message() const;
    bool isBusy() const { return m_busy; }

    void reject() override;

private:
    QCoro::Task<> pickFrom();
    QCoro::Task<> pickAndImport();
    void redraw();
    void closeAnswering();

    struct AfdImport
    {
        QByteArray bytes;
        QString name;
        QString from;
        bool operator==(const AfdImport&) const = default;
    };

    QDate m_from;
    bool m_busy = false;
    RetriedWrite<AfdImport> m_imports;
    // An import's answer was lost: it may have added punches.
    bool m_unconfirmed = false;
    QString m_message;
    std::optional<QJsonObject> m_result;
    QPushButton* m_fromButton;
    QLabel* m_messageLabel;
    QWidget* m_resultBlock;
    QVBoxLayout* m_resultLines;
    QPushButton* m_close;
    QPushButton* m_import;
    BusyButtonIcon* m_importBusy;
};

// Opens the dialog; true when its last import added punches, nothing when it was dismissed.
QCoro::Task<std::optional<bool>> showRepImportDialog(QWidget* context);

} // namespace oravela
