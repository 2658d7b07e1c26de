#pragma once

#include <QWidget>

class QVBoxLayout;

namespace oravela {

class PageScaffold;
class TimeClockLocationSettings;

// The managers' page of the time clock at "/ponto/configuracoes": its sections one under another, each
// loading by itself. The allowed punch places come first.
class TimeClockSettingsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockSettingsScreen(QWidget* parent = nullptr);

    TimeClockLocationSettings* locations() const { return m_locations; }

private:
    // A section of the page, in the order added.
    void addSection(QWidget* section);

    PageScaffold* m_page;
    QVBoxLayout* m_sections;
    TimeClockLocationSettings* m_locations;
};

} // namespace oravela
