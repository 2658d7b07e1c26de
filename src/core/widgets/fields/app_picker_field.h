#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QWidget>

namespace oravela {

class AppFieldBox;
class AppFieldFrame;

// A read-only field that shows a value chosen elsewhere (a date, a schedule) and opens the caller's
// picker when clicked. With clearing allowed and a value shown, its end holds a clear button ("Limpar")
// instead of its icon.
class AppPickerField : public QWidget
{
    Q_OBJECT

public:
    AppPickerField(const QString& label, const QString& placeholder, AppIconKind icon, QWidget* parent = nullptr);

    void setValueText(const QString& text);
    QString valueText() const;
    void setClearable(bool clearable);
    bool hasValue() const;

    AppFieldBox* box() const { return m_box; }
    AppFieldFrame* frame() const { return m_frame; }

Q_SIGNALS:
    // The user clicked the field: open the picker.
    void pickRequested();
    // The user pressed the clear button.
    void clearRequested();

private:
    void updateTrailing();

    AppIconKind m_icon;
    bool m_clearable = false;
    AppFieldBox* m_box;
    AppFieldFrame* m_frame;
};

} // namespace oravela
