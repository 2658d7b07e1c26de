#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>
#include <QColor>

namespace oravela {

// An outlined pill for secondary actions beside a list ("Limpar filtros", "Cobrar"): icon and label in
// the given colour (else the soft text colour), the outline in that colour at 40 % (else the border).
class AppActionChip : public QAbstractButton
{
    Q_OBJECT

public:
    AppActionChip(const QString& label, AppIconKind icon, const QColor& color = {}, QWidget* parent = nullptr);

    AppIconKind icon() const { return m_icon; }
    // An icon of the registry by name instead of the kind (empty: the kind again).
    void setIconName(const QString& name);
    const QString& iconName() const { return m_iconName; }
    // Filled with its colour at 10 % even at rest (a chip that calls for attention).
    void setTinted(bool tinted);
    bool isTinted() const { return m_tinted; }
    // A chip of its label alone (suggested questions): no room is kept for an icon.
    void setIconShown(bool shown);
    bool isIconShown() const { return m_iconShown; }
    // The icon's size in pixels (14 unless set).
    void setIconPixels(int pixels);
    QColor contentColor() const;
    QColor outlineColor() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AppIconKind m_icon;
    QString m_iconName;
    QColor m_color;
    bool m_hovered = false;
    bool m_tinted = false;
    bool m_iconShown = true;
    int m_iconPixels = 14;
};

} // namespace oravela
