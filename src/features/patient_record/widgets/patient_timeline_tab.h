#pragma once

#include "core/json/json_read.h"
#include "features/patient_record/models/patient_timeline_filter.h"

#include <QWidget>

#include <functional>

class QListView;

namespace oravela {

class AppChipSelect;
class FilterBar;
class PageBody;
class PatientTimelineModel;

// The record's history tab: the events the page loaded, searchable, filtered by type, newest first, each
// copyable as text. Pulling the list down asks the page to load again.
class PatientTimelineTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientTimelineTab(std::function<void()> onRefresh, QWidget* parent = nullptr);

    void setEvents(const JsonList& events);
    const PatientTimelineFilter& filter() const { return m_filter; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void redraw();
    void clearFilters();
    void openEventMenu(const QJsonObject& event, const QPoint& at);
    void copyEvent(const QJsonObject& event);
    QListView* buildList();

    std::function<void()> m_onRefresh;
    JsonList m_events;
    PatientTimelineFilter m_filter;
    FilterBar* m_bar;
    AppChipSelect* m_type;
    QWidget* m_badgeBox;
    PageBody* m_body;
    PatientTimelineModel* m_model;
    QListView* m_list = nullptr;
};

} // namespace oravela
