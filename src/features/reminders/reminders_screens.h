#pragma once

class QWidget;

namespace oravela {

class ScreenRegistry;

// The reminder rules page ("/agenda/lembretes").
void registerRemindersScreens(ScreenRegistry& registry);
// The same rules as a settings tab (no back, report or refresh buttons).
QWidget* createReminderRulesTab(QWidget* parent);

} // namespace oravela
