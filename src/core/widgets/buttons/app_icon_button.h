#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>
#include <QColor>

namespace oravela {

class BusySpinner;

// A round icon button without a frame (close, clear, calendar, arrows): a soft circle under the mouse,
// a stronger one while pressed. The icon takes the given colour, or the muted text colour.
class AppIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    AppIconButton(
        AppIconKind kind, const QString& tooltip, QWidget* parent = nullptr, int iconSize = 20, int buttonSize = 40);

    void setIconKind(AppIconKind kind);
    AppIconKind iconKind() const { return m_kind; }
    // An icon of the registry by name instead of the kind (empty: the kind again).
    void setIconName(const QString& name);
    const QString& iconName() const { return m_iconName; }
    void setIconColor(const QColor& color);
    // The colour set by setIconColor (invalid: the kit's muted ink).
    const QColor& iconColor() const { return m_color; }
    // A small dot over the icon's top right (the filter toggle's active mark).
    void setBadgeColor(const QColor& color);
    // A thin ring in the border colour: the outlined look, for an icon button among other buttons.
    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }
    // For a mark that only states something (a done check): its colour stays when it is disabled.
    void setKeepsColorWhenDisabled(bool keeps);
    // While busy a small turning arc stands in the icon's place (the caller disables the button).
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Where the icon is drawn, in the middle of the button.
    QRect iconRect() const;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppIconKind m_kind;
    QString m_iconName;
    int m_iconSize;
    int m_buttonSize;
    QColor m_color;
    QColor m_badge;
    bool m_hovered = false;
    bool m_outlined = false;
    bool m_keepsColorWhenDisabled = false;
    bool m_busy = false;
    BusySpinner* m_spinner = nullptr;
};

} // namespace oravela
