#pragma once

#include "features/agenda/models/agenda_filter_options.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QToolButton;
class QVariantAnimation;

namespace oravela {

class HorizontalDragScrollView;

// One sideways-scrolling line of filter chips: an "all" chip ("agenda-filter-all"), then one chip per
// option ("agenda-filter-chip", its name in the "optionName" property), with arrows ("agenda-filter-left",
// "agenda-filter-right") when chips lie beyond an edge. It only reports choices; the caller keeps the
// selection.
class AgendaFilterChipRow final : public QWidget
{
    Q_OBJECT

public:
    using LabelFor = std::function<std::optional<QString>(const QString&)>;

    AgendaFilterChipRow(const QString& icon, const QString& label, const QString& allLabel, QWidget* parent);

    void setOptions(const QList<AgendaChipOption>& options, LabelFor labelFor = {});
    void setSelected(const std::optional<QString>& selected);
    void setOnSelected(std::function<void(const std::optional<QString>&)> onSelected);
    const std::optional<QString>& selected() const { return m_selected; }
    int scrollOffset() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A photo that has just arrived replaces its initial.
    void refreshAvatars();
    QToolButton* chipOf(const QString& name) const;
    void rebuildChips();
    void refreshChecks();
    void restyle();
    void refreshArrows();
    void step(int direction);
    void revealSelection(int remainingPasses = 2);
    QString shownLabel(const QString& name) const;

    QString m_label;
    QString m_allLabel;
    QList<AgendaChipOption> m_options;
    LabelFor m_labelFor;
    std::optional<QString> m_selected;
    std::function<void(const std::optional<QString>&)> m_onSelected;
    QToolButton* m_all = nullptr;
    QToolButton* m_left = nullptr;
    QToolButton* m_right = nullptr;
    HorizontalDragScrollView* m_scroll = nullptr;
    QWidget* m_chips = nullptr;
    QHBoxLayout* m_chipLayout = nullptr;
    QList<QToolButton*> m_chipButtons;
    QVariantAnimation* m_stepAnimation = nullptr;
};

} // namespace oravela
