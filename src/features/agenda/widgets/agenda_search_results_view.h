#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QLabel;
class QListView;

namespace oravela {

class AgendaRecordListModel;

// The appointments found by a patient search, one drawn line each (patient, when, what and with whom, the
// status), each opening its appointment when clicked or when Enter is pressed on it.
class AgendaSearchResultsView final : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaSearchResultsView(QWidget* parent);

    void setResults(const JsonList& appointments, bool showUnitName, const JsonList& members);

signals:
    void appointmentOpened(const QJsonObject& appointment);

private:
    QLabel* m_empty = nullptr;
    QListView* m_list = nullptr;
    AgendaRecordListModel* m_model = nullptr;
    bool m_showUnitName = false;
    JsonList m_members;
};

} // namespace oravela
