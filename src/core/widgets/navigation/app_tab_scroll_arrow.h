#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>

namespace oravela {

// The round raised arrow over the edge of a scrolling tab strip ("Mostrar mais abas").
class AppTabScrollArrow : public QAbstractButton
{
    Q_OBJECT

public:
    AppTabScrollArrow(AppIconKind icon, const QString& tooltip, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIconKind m_icon;
};

} // namespace oravela
