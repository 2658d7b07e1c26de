#pragma once

#include "core/json/json_read.h"
#include "core/time/debouncer.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

class QLineEdit;
class QListWidget;

namespace oravela {

class BusySpinner;

// Finds the lead or patient to put on a funnel: the service is asked 300 ms after the last keystroke, from
// two characters on, and only the answer to the text still typed is shown (at most ten). A row chosen
// closes the dialog with its record.
class CrmFunnelSubjectPicker : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("crmFunnelSubjectPicker");

    CrmFunnelSubjectPicker(QWidget* context, bool leads);

    QLineEdit* searchField() const { return m_search; }
    QListWidget* results() const { return m_results; }
    bool isSearching() const { return m_searching > 0; }

private:
    void textChanged();
    QCoro::Task<> search(QString text);
    void show(const JsonList& records);

    bool m_leads;
    QLineEdit* m_search;
    BusySpinner* m_spinner;
    QListWidget* m_results;
    JsonList m_records;
    Debouncer m_pause { std::chrono::milliseconds(300) };
    int m_searching = 0;
};

// The chosen lead or patient; none when dismissed.
QCoro::Task<std::optional<QJsonObject>> pickCrmFunnelSubject(QWidget* context, bool leads);

} // namespace oravela
