#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QDate>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppDateField;
class AppSelectField;
class AppTimeField;
class SaveAction;

// Where an entry is added or which entry is adjusted.
struct TimeClockEntryTarget
{
    std::optional<QJsonObject> entry = std::nullopt;
    std::optional<qint64> userId = std::nullopt;
    std::optional<QDate> day = std::nullopt;
};

// "Adicionar batida" / "Ajustar batida": member (when adding), day, time, type and the mandatory reason. It
// saves the entry itself, as the clinic's wall-clock time without offset, and closes only once stored.
class TimeClockEntryDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("time_clock_entry");

    TimeClockEntryDialog(QWidget* context, const JsonList& members, TimeClockEntryTarget target);

    AppSelectField* memberField() const { return m_member; }
    AppDateField* dateField() const { return m_date; }
    AppTimeField* timeField() const { return m_time; }
    AppSelectField* typeField() const { return m_type; }
    QPlainTextEdit* reasonField() const { return m_reason; }
    // The moment sent: "yyyy-MM-dd HH:mm:00".
    QString punchedAt() const;

    // A try whose answer was lost: the correction may be stored though the dialog was left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void save();

    std::optional<QJsonObject> m_entry;
    AppSelectField* m_member = nullptr;
    AppDateField* m_date;
    AppTimeField* m_time;
    AppSelectField* m_type;
    QPlainTextEdit* m_reason;
    QPushButton* m_cancel;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
    QDate m_shownDate;
};

// True once the entry was stored.
QCoro::Task<FormDialogEnd> showTimeClockEntryDialog(QWidget* context, JsonList members, TimeClockEntryTarget target);

} // namespace oravela
