#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QWidget>

#include <optional>

class QAbstractButton;

namespace oravela {

class AppChipShell;
class AppIconButton;

// A time interval as a pill that opens its editor, with a delete mark beside it.
class IntervalChip : public QWidget
{
    Q_OBJECT

public:
    IntervalChip(const QString& label, std::optional<AppIconKind> icon, bool editable, QWidget* parent = nullptr);

    QString label() const;
    AppChipShell* pill() const { return m_pill; }
    // Null when the chip is read-only.
    AppIconButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void editRequested();
    void removeRequested();

private:
    AppChipShell* m_pill;
    AppIconButton* m_remove = nullptr;
};

} // namespace oravela
