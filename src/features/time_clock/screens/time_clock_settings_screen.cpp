#include "features/time_clock/screens/time_clock_settings_screen.h"

#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/time_clock/widgets/time_clock_location_settings.h"

#include <QVBoxLayout>

namespace oravela {

TimeClockSettingsScreen::TimeClockSettingsScreen(QWidget* parent)
    : QWidget(parent)
    , m_page(new PageScaffold(this))
{
    setObjectName(QStringLiteral("timeClockSettingsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    m_page->setHeader(new PageHeader(QStringLiteral("Configurações do ponto")));
    auto* content = new QWidget;
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(24);
    m_locations = new TimeClockLocationSettings(content);
    addSection(m_locations);
    m_sections->addStretch(1);
    m_page->setContent(content);
    m_page->setScrollable(true);
    m_page->setStatus(PageStatus::data);
}

void TimeClockSettingsScreen::addSection(QWidget* section) { m_sections->addWidget(section); }

} // namespace oravela

#include "moc_time_clock_settings_screen.cpp"
