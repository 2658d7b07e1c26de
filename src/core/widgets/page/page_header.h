#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

namespace oravela {

class ElidedLabel;

// The title block of a module page with its actions. From `wideFrom` (the header's own width, 960 unless
// told) the actions sit at the right of the title and wrap; narrower, two icon buttons stay beside the
// title and longer action lists move under it into a draggable strip, where up to two trailing icon-only
// actions (icon buttons, settings buttons without a label) stay pinned at the right.
class PageHeader : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    explicit PageHeader(const QString& title, QWidget* parent = nullptr);
    ~PageHeader() override;

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setSubtitle(const QString& subtitle);
    QString subtitle() const { return m_subtitle; }
    // Replaces the headline font of the title.
    void setTitleFont(std::optional<QFont> font);
    // Lines of the title on narrow widths (1 on most pages).
    void setCompactTitleLines(int lines);
    // Each of these parts takes ownership; nullptr removes it.
    void setAbove(QWidget* above);
    void setMiddle(QWidget* middle);
    void setLeading(QWidget* leading);
    void setTrailing(QWidget* trailing);
    void setActions(const QList<QWidget*>& actions);
    QList<QWidget*> actions() const;
    void setInlineCompactActions(bool inlineActions);
    void setWideFrom(int width);

    bool isWide() const;
    // How the actions are shown now.
    enum class ActionPlacement { none, wrapped, inlineRow, strip };
    ActionPlacement actionPlacement() const { return m_placement; }
    // The actions in the draggable strip / pinned at its right (compact strip only).
    QList<QWidget*> stripActions() const;
    QList<QWidget*> pinnedActions() const;

    // Trailing actions that may stay pinned beside the strip.
    static bool isPinnable(const QWidget* action);
    // How many actions from the end stay pinned (0 when all go into the strip).
    static int pinnedCount(const QList<QWidget*>& actions);

    // As tall as the actions wrap at the present width: the page's layout caps the header at this hint.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* partsParent();
    void replace(QPointer<QWidget>& slot, QWidget* part);
    void applyTitleFont();
    void applyColors();
    void rebuild();
    void arrange();
    void build();
    void releaseParts();
    QWidget* buildTitleBlock(bool wide);
    QWidget* buildTitleRow(bool wide, QWidget* parent);
    QWidget* buildWrappedActions();
    QWidget* buildInlineActions();
    QWidget* buildActionStrip();
    void buildWide();
    void buildCompact();
    void updateWidthLimits();
    void showSubtitle();

    QString m_title;
    QString m_subtitle;
    std::optional<QFont> m_titleFont;
    int m_compactTitleLines = 1;
    QPointer<QWidget> m_above;
    QPointer<QWidget> m_middle;
    QPointer<QWidget> m_leading;
    QPointer<QWidget> m_trailing;
    QList<QPointer<QWidget>> m_actions;
    bool m_inlineCompactActions = false;
    int m_wideFrom = 960;

    std::optional<bool> m_builtWide;
    bool m_building = false;
    bool m_rebuildAsked = false;
    ActionPlacement m_placement = ActionPlacement::none;
    QVBoxLayout* m_root;
    // Until the first arrangement the parts wait here, in the window's Tab order but out of the styling: a part
    // styled inside the header would be styled all over again when it moves into its container.
    QPointer<QWidget> m_waiting;
    ElidedLabel* m_titleLabel;
    ElidedLabel* m_subtitleLabel;
    QWidget* m_frame = nullptr;
    QWidget* m_wrappedActions = nullptr;
    QWidget* m_middleBox = nullptr;
    QVBoxLayout* m_titleColumn = nullptr;
    QSpacerItem* m_subtitleGap = nullptr;
};

} // namespace oravela
