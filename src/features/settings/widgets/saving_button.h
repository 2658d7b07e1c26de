#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QPushButton;

namespace oravela {

class BusySpinner;

// The save button of a settings page (outside any dialog): while its save runs it is disabled and shows a
// spinner instead of its text, so the same values are never sent twice at once.
class SavingButton : public QObject
{
    Q_OBJECT

public:
    // Belongs to `button`.
    explicit SavingButton(QPushButton* button);

    void setSaving(bool saving);
    bool isSaving() const { return m_saving; }

private:
    QPointer<QPushButton> m_button;
    BusySpinner* m_spinner;
    QString m_label;
    // The least width the button had before a save pinned it to its width.
    std::optional<int> m_leastWidth;
    bool m_saving = false;
};

} // namespace oravela
