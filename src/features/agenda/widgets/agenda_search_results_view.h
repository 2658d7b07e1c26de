#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QListWidget;

namespace oravela {

// The appointments found by a patient search, each opening its appointment when clicked.
class AgendaSearchResultsView final : public QWidget
{
    Q_OBJECT

public:
    AgendaSearchResultsView(const JsonList& appointments, bool showUnitName, const JsonList& members, QWidget* parent);

    QListWidget* list() const { return m_list; }

signals:
    void appointmentOpened(const QJsonObject& appointment);

private:
    QListWidget* m_list = nullptr;
};

} // namespace oravela
