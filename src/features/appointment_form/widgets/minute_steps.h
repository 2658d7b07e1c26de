#pragma once

#include <QString>

#include <functional>

class QLineEdit;

namespace oravela {

// An up and a down arrow inside the end of a minutes field, each asking `step` for five minutes more or less;
// `name` says what the minutes are of ("duração em sala").
void addMinuteSteps(QLineEdit* field, const QString& name, const std::function<void(int)>& step);

} // namespace oravela
