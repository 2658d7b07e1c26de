#pragma once

#include "core/widgets/data/app_surface_card.h"

#include <QAbstractButton>

class QLabel;
class QVBoxLayout;

namespace oravela {

// A bordered card of a settings page: an optional title, then whatever the page puts in body().
class SettingsCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    explicit SettingsCard(const QString& title, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body;
};

// A card that leads elsewhere (or opens a panel): an icon, a title, a subtitle and a chevron, pressed as one
// button with the mouse or the keyboard.
class SettingsLinkCard : public QAbstractButton
{
    Q_OBJECT

public:
    SettingsLinkCard(const QString& iconName, const QString& title, const QString& subtitle, QWidget* parent);

    // The chevron's icon (a panel shows it opened).
    void setChevron(const QString& iconName);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_chevron;
    bool m_hovered = false;
};

} // namespace oravela
