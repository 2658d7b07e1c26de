#pragma once

#include "core/utils/app_select_option.h"
#include "core/widgets/select/app_popup_panel.h"

#include <QMetaType>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;

namespace oravela {

class AppSelectOptionModel;

// What the user took in a select menu: an option's value, or the manage entry.
struct AppSelectMenuResult
{
    QVariant value;
    bool manage = false;
};

struct SelectMenuSettings
{
    QString searchHint = QStringLiteral("Buscar…");
    // The value marked as chosen.
    QVariant selected;
    bool showSearch = true;
    // A lower cap on the panel's height (the chip menus use 320); 0 for the standard rule.
    int maxHeight = 0;
    // The rows of a short popup menu: options at least 48 px high, and the manage entry 48 px high with an
    // 18 px icon and a 14 px text below a 16 px divider.
    bool menuRows = false;
    // Enter over a search that matches nothing takes the typed text, trimmed, as the value (a field that also
    // takes names outside its list).
    bool acceptTyped = false;
};

// The floating panel of long option lists: a search box that ignores case and accents (labels and
// subtitles), the matching options (the chosen one highlighted with a check) and the optional manage
// entry. Enter takes the first match. Built on a list model, so thousands of options cost no widgets.
class AppSelectSearchMenu : public AppPopupPanel
{
    Q_OBJECT

public:
    // ModalAnswers key; an answer is an AppSelectMenuResult or a plain option value.
    static inline const QString dialogKey = QStringLiteral("select_menu");

    AppSelectSearchMenu(QWidget* anchor, QList<AppSelectOption> options, std::optional<AppSelectManage> manage,
        const SelectMenuSettings& settings);

    QLineEdit* searchBox() const { return m_search; }
    QListView* list() const { return m_list; }
    AppSelectOptionModel* model() const { return m_model; }
    // Places the panel by its anchor and its current content.
    void reposition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void orderTabStops();
    void applyQuery(const QString& text);
    void pickRow(int row);
    int chosenRow() const;
    int listContentHeight(int limit) const;

    QWidget* m_anchor;
    SelectMenuSettings m_settings;
    AppSelectOptionModel* m_model;
    QLineEdit* m_search = nullptr;
    QListView* m_list;
    QLabel* m_empty;
    QWidget* m_manageArea = nullptr;
};

// Opens the menu under (or above) `anchor` and answers what the user took; nullopt when the user clicked
// outside or pressed Escape.
QCoro::Task<std::optional<AppSelectMenuResult>> showAppSelectSearchMenu(QWidget* anchor, QList<AppSelectOption> options,
    std::optional<AppSelectManage> manage, SelectMenuSettings settings);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::AppSelectMenuResult)
