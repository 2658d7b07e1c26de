#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QWidget>

class QAbstractButton;

namespace oravela {

// A field with a 48 × 48 tonal icon button beside it that adds a new entry for it (the appointment form's
// patient field with "Cadastrar paciente").
class AppFieldWithAddButton : public QWidget
{
    Q_OBJECT

public:
    AppFieldWithAddButton(QWidget* field, const QString& addLabel, AppIconKind addIcon, QWidget* parent = nullptr);

    QAbstractButton* addButton() const { return m_add; }

Q_SIGNALS:
    void addRequested();

private:
    QAbstractButton* m_add = nullptr;
};

} // namespace oravela
