#pragma once

#include "core/json/json_read.h"
#include "core/time/debouncer.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLineEdit;
class QListWidget;

namespace oravela {

class BusySpinner;

// The search box of the funnels' lead or patient pickers: the service is asked 300 ms after the last
// keystroke, from two characters on, and only the answer to the text still typed is shown, at most `limit`
// rows under the box. A row taken is told through `chosen`; the text and the rows stay for a later search.
class CrmSubjectSearch : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        bool leads = false;
        int limit = 10;
        int listHeight = 320;
        QString label;
        QString hint;
        // The row's text for a record found.
        std::function<QString(const QJsonObject&)> rowText;
    };

    explicit CrmSubjectSearch(Options options, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_search; }
    QListWidget* results() const { return m_results; }
    bool isSearching() const { return m_searching > 0; }

Q_SIGNALS:
    void chosen(const QJsonObject& record);

private:
    void textChanged();
    QCoro::Task<> search(QString text);
    void showRecords(const JsonList& records);

    Options m_options;
    QLineEdit* m_search;
    BusySpinner* m_spinner;
    QListWidget* m_results;
    JsonList m_records;
    Debouncer m_pause { std::chrono::milliseconds(300) };
    int m_searching = 0;
};

} // namespace oravela
