#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace oravela {

class AppTimeField;

struct TimeRangeResult
{
    QString start;
    QString end;
    // The trimmed title when the dialog asked for one (possibly empty), else nullopt.
    std::optional<QString> title;

    bool operator==(const TimeRangeResult&) const = default;
};

struct TimeRangeDialogSettings
{
    QString startLabel = QStringLiteral("Início do expediente");
    QString endLabel = QStringLiteral("Final do expediente");
    QString initialTitle;
    bool askTitle = false;
};

// Asks for a start and an end (and optionally a title) and refuses a range that ends before it starts, so
// callers never receive an impossible interval.
class TimeRangeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a QVariantList of start, end and (when asked) the title.
    static inline const QString dialogKey = QStringLiteral("time_range");

    TimeRangeDialog(QWidget* context, const QString& title, const QString& start, const QString& end,
        const TimeRangeDialogSettings& settings);

    AppTimeField* startField() const { return m_start; }
    AppTimeField* endField() const { return m_end; }
    QLineEdit* titleEdit() const { return m_title; }
    void confirm();

private:
    AppTimeField* m_start;
    AppTimeField* m_end;
    QLineEdit* m_title = nullptr;
};

QCoro::Task<std::optional<TimeRangeResult>> showTimeRangeDialog(
    QWidget* context, QString title, QString start, QString end, TimeRangeDialogSettings settings);

} // namespace oravela
