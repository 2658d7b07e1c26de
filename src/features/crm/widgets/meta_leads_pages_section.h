#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class AppCreateButton;
class AppSelectField;
class FilterBarSearchField;
class MetaLeadsSettingsState;

// What a mapping card's click and menu ask the tab to do.
struct MetaLeadsPageActions
{
    std::function<void(std::optional<QJsonObject> existing)> openMapping;
    std::function<void(const QString& id)> removeMapping;
};

// "Meta Lead Ads": the Meta webhook address and verify token to paste at Meta, and the linked pages with
// their search and filters. Administrators link, edit and remove pages; anyone copies a Page ID or a mapping.
class MetaLeadsPagesSection : public QWidget
{
    Q_OBJECT

public:
    MetaLeadsPagesSection(MetaLeadsSettingsState& state, MetaLeadsPageActions actions, QWidget* parent = nullptr);

    void setAdministrator(bool administrator);
    FilterBarSearchField* searchField() const { return m_search; }
    // Shows the state's values (called on each of its changes).
    void redraw();

private:
    QWidget* buildFilters();
    void rebuildValues();
    void rebuildHeader();
    void rebuildList();
    QWidget* mappingCard(const QJsonObject& mapping);
    void openMenu(const QJsonObject& mapping, QWidget* opener);

    MetaLeadsSettingsState& m_state;
    MetaLeadsPageActions m_actions;
    bool m_administrator = false;
    QVBoxLayout* m_values;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_headerSlot;
    FilterBarSearchField* m_search = nullptr;
    AppSelectField* m_platform = nullptr;
    AppSelectField* m_status = nullptr;
    QWidget* m_clear = nullptr;
    QVBoxLayout* m_list;
};

} // namespace oravela
