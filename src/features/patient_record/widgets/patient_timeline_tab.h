#pragma once

#include "core/json/json_read.h"
#include "features/patient_record/models/patient_timeline_filter.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace oravela {

class AppChipSelect;
class FilterBar;
class PageBody;

// The record's history tab: the events the page loaded, searchable, filtered by type, newest first, each
// copyable as text. Pulling the list down asks the page to load again.
class PatientTimelineTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientTimelineTab(std::function<void()> onRefresh, QWidget* parent = nullptr);

    void setEvents(const JsonList& events);
    const PatientTimelineFilter& filter() const { return m_filter; }
    FilterBar* filterBar() const { return m_bar; }
    AppChipSelect* typeChip() const { return m_type; }

private:
    void redraw();
    void clearFilters();
    void copyEvent(const QJsonObject& event);
    QWidget* buildRow(const QJsonObject& event, QWidget* parent);

    std::function<void()> m_onRefresh;
    JsonList m_events;
    PatientTimelineFilter m_filter;
    FilterBar* m_bar;
    AppChipSelect* m_type;
    QWidget* m_badgeBox;
    PageBody* m_body;
};

} // namespace oravela
