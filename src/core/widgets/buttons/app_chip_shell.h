#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

#include <optional>

namespace oravela {

// The five looks of pills and create buttons.
enum class AppCreateButtonStyle { primary, tonal, accent, report, settings };

struct ChipColors
{
    QColor background;
    QColor foreground;
    // Invalid when the look has no border.
    QColor border;
};

// The one pill of the system (chip selects, compact create buttons, settings buttons): a fully rounded
// shape in one of five looks, holding an optional icon, a text and an optional trailing icon. A disabled
// pill takes the muted colours and, for the report and settings looks, loses its gradient.
class AppChipShell : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AppChipShell(AppCreateButtonStyle style = AppCreateButtonStyle::tonal, QWidget* parent = nullptr);

    static ChipColors colors(AppCreateButtonStyle style, bool disabled);
    static QColor settingsSurface();
    static QColor settingsBorder();
    static QColor reportBorder();

    AppCreateButtonStyle style() const { return m_style; }
    void setLeadingIcon(std::optional<AppIconKind> icon, int size = 0);
    std::optional<AppIconKind> leadingIcon() const { return m_leading; }
    // A mark drawn in its own colour (a brand's) rather than the text's, while the pill is enabled.
    void setLeadingIconColor(const QColor& color);
    void setTrailingIcon(std::optional<AppIconKind> icon, int size = 18);
    void setPadding(const QMargins& padding);
    void setGap(int gap);
    // The full-size button form of create buttons: taller, 14 px text, flat colours (no gradient) and no
    // border for the tonal look.
    void setButtonForm(bool buttonForm);
    bool isButtonForm() const { return m_buttonForm; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool isReport() const { return m_style == AppCreateButtonStyle::report; }
    int leadingSize() const;
    QFont labelFont() const;
    QMargins padding() const;
    void paintBackground(QPainter& painter, const QRectF& pill, const ChipColors& colors) const;

    AppCreateButtonStyle m_style;
    std::optional<AppIconKind> m_leading;
    int m_leadingSize = 0;
    QColor m_leadingColor;
    std::optional<AppIconKind> m_trailing;
    int m_trailingSize = 18;
    std::optional<QMargins> m_padding;
    int m_gap = 6;
    bool m_buttonForm = false;
    bool m_hovered = false;
};

} // namespace oravela
