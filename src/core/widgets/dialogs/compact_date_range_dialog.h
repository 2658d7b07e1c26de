#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;

namespace oravela {

struct DateRange
{
    QDate start;
    // Inclusive.
    QDate end;

    bool operator==(const DateRange&) const = default;
};

struct DateRangeDialogSettings
{
    QString title = QStringLiteral("Intervalo de datas");
    // Limits of the calendar buttons only (typed dates are not limited); 1 January five years before and
    // after the current year when invalid.
    QDate firstDate;
    QDate lastDate;
};

// Two dates typed as dd/mm/aaaa ("Início", "Término"), each with a calendar button. "Aplicar" accepts a
// range whose end is not before its start (a one-day range is fine); errors show under the fields and
// vanish as soon as the user types.
class CompactDateRangeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a QVariantList of the start and end dates.
    static inline const QString dialogKey = QStringLiteral("date_range");

    CompactDateRangeDialog(QWidget* context, std::optional<DateRange> initial, const DateRangeDialogSettings& settings);

    QLineEdit* startEdit() const { return m_start; }
    QLineEdit* endEdit() const { return m_end; }
    QString errorText() const;
    void apply();

private:
    QLineEdit* dateEdit();
    void pickDate(QLineEdit* edit);
    void setError(const QString& error);

    QDate m_first;
    QDate m_last;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QLabel* m_error;
};

QCoro::Task<std::optional<DateRange>> showCompactDateRangeDialog(
    QWidget* context, std::optional<DateRange> initial, DateRangeDialogSettings settings);

} // namespace oravela
