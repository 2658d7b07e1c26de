#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace oravela {

// Opens a typed field's picker (its calendar, clock or list of choices) from the keyboard with Alt+Down or
// F4, as the system's own date fields do: the picker's button inside the field is not a stop of the Tab
// chain. Child of the field it serves.
class PickerOpenKey : public QObject
{
    Q_OBJECT

public:
    PickerOpenKey(QWidget* field, std::function<void()> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_open;
};

} // namespace oravela
