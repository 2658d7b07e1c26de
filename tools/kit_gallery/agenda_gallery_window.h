#pragma once

#include <QWidget>

class QTabWidget;

namespace oravela {

class AppSegmentedBar;
class AgendaDayGridView;
class AgendaMonthView;
class AgendaTwinDayView;
class AgendaWeekView;

namespace gallery {

// The agenda views over a demo week, one tab each, with a light/dark switch (`--agenda`).
class AgendaGalleryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaGalleryWindow(QWidget* parent = nullptr);

    void setDark(bool dark);
    QTabWidget* tabs() const { return m_tabs; }

private:
    void showThemeSwitch(bool dark);
    void fill();

    AppSegmentedBar* m_themeSwitch = nullptr;
    QTabWidget* m_tabs = nullptr;
    AgendaDayGridView* m_day = nullptr;
    AgendaDayGridView* m_narrowDay = nullptr;
    AgendaWeekView* m_week = nullptr;
    AgendaMonthView* m_month = nullptr;
    AgendaTwinDayView* m_twin = nullptr;
};

} // namespace gallery

} // namespace oravela
