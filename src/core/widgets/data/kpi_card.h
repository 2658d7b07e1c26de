#pragma once

#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/app_icons.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QTextLine>

#include <memory>
#include <optional>
#include <vector>

class QHelpEvent;
class QTextLayout;

namespace oravela {

// One key figure: a muted label, a large value (already formatted by the caller) shrunk when it does not fit,
// never cut, an icon on a tinted square and an optional subtitle ending in "…" when cut (then shown whole as
// its tooltip). 200 px wide unless told or compact; compact cards (set here or by a KpiCompactScope above
// them) are smaller and take their natural width. The card draws its parts itself: screens open with many
// of them, and labels and layouts of their own cost more than the drawing. Read by screen readers as
// "label: value", the subtitle as its description.
class KpiCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    struct Look
    {
        QColor iconColor;
        QColor iconBackground;
        QColor valueColor;
        QColor subtitleColor;
    };

    KpiCard(const QString& label, const QString& value, AppIconKind icon, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setSubtitle(const QString& subtitle);
    void setLook(const Look& look);
    // An icon of the registry by name in place of the kind (empty: the kind again).
    void setIconName(const QString& name);
    void setCompact(bool compact);
    // A fixed width (> 0), the default (0: 200 px, natural when compact) or the width it is given (< 0).
    void setCardWidth(int width);
    // Compact by its own flag or by a KpiCompactScope above it.
    bool isCompact() const;

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QString subtitle() const { return m_subtitle; }
    const QString& iconName() const { return m_iconName; }
    // The registry name of the icon drawn, by name or by kind.
    QString shownIconName() const { return m_iconName.isEmpty() ? appIconName(m_icon) : m_iconName; }
    const Look& look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where each part is drawn for the card's current size.
    struct Parts
    {
        QRect label;
        QRect value;
        QRect icon;
        QRect subtitle;
    };

    // A line of text shaped once, for its measure and each paint (no layout: a text one line would show
    // differently, drawn as it is).
    struct ShapedText
    {
        std::unique_ptr<QTextLayout> layout;
        QTextLine line;
    };

    // The fonts and measures of the texts, and the texts shaped: layouts ask for the sizes many times while a
    // screen opens, each paint needs them again, and shaping is most of drawing a short text.
    struct Measures
    {
        QFont label;
        QFont value;
        QFont subtitle;
        int labelHeight = 0;
        int valueHeight = 0;
        int subtitleLineHeight = 0;
        int labelAdvance = 0;
        int valueAdvance = 0;
        // Where a text centred on its area's middle has its baseline, from that middle.
        double labelBaseline = 0;
        double valueBaseline = 0;
        ShapedText labelText;
        ShapedText valueText;
        int contentHeight = 0;
        QSize hint;
        QSize minimumHint;
        // The subtitle's lines at linesWidth (-1: not laid out yet), and each shaped.
        QStringList lines;
        std::vector<ShapedText> shapedLines;
        int linesWidth = -1;
    };

    static ShapedText shape(const QString& text, const QFont& font);
    static int advanceOf(const ShapedText& shaped, const QFontMetrics& metrics, const QString& text);
    const Measures& measures() const;
    void remeasure();
    void showCompactness();
    void applyWidth();
    void tellAccessibleText();
    QMargins margins() const;
    int iconSide() const;
    int rowSpacing() const;
    int subtitleGap() const;
    int subtitleLines() const;
    Parts parts() const;
    const QStringList& subtitleLinesAt(int width) const;
    bool subtitleCut(int width) const;
    bool showSubtitleTip(QHelpEvent* help);
    void paintIcon(QPainter& painter, const QRect& area) const;
    void paintSubtitle(QPainter& painter, const QRect& area) const;

    QString m_label;
    QString m_value;
    QString m_subtitle;
    AppIconKind m_icon;
    QString m_iconName;
    Look m_look;
    bool m_compact = false;
    // Compact as drawn: by the flag or by a scope, as found when last put in place.
    bool m_shownCompact = false;
    int m_width = 0;
    mutable std::optional<Measures> m_measures;
};

} // namespace oravela
