#pragma once

class QWidget;

namespace oravela {

// The month's birthdays ("Aniversariantes do mês") over `context`; choosing a patient opens their record.
void openBirthdaysDialog(QWidget* context);

} // namespace oravela
