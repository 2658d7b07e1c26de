#pragma once

#include "core/utils/app_select_option.h"
#include "core/widgets/select/app_popup_panel.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;

namespace oravela {

class AppSelectOptionModel;

// The menu of a multi-choice chip: a checkbox per option, a search box over the labels from 8 options,
// and the manage entry. It keeps no selection of its own: it shows the chip's set and reports toggles.
class MultiChipSelectPanel : public AppPopupPanel
{
    Q_OBJECT

public:
    MultiChipSelectPanel(
        QWidget* chip, const QList<AppSelectOption>& options, std::optional<AppSelectManage> manage, bool showSearch);

    // The set the checkboxes show.
    void setSelectedValues(const QVariantList& values);
    QLineEdit* searchBox() const { return m_search; }
    QListView* list() const { return m_list; }
    // Places the panel under (or above) the chip.
    void reposition();

Q_SIGNALS:
    void toggled(const QVariant& value, bool checked);
    void manageRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyQuery(const QString& text);
    void toggle(const QModelIndex& index);

    QWidget* m_chip;
    AppSelectOptionModel* m_model;
    QVariantList m_selected;
    QLineEdit* m_search = nullptr;
    QListView* m_list;
    QLabel* m_empty;
};

} // namespace oravela
