#pragma once

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace oravela {

// The settings page's "profissionais": the team and access page for a user who may read it, else a short
// card saying who manages the team. The choice follows the signed-in user's permissions as they change.
class ProfessionalsSettingsTab : public QWidget
{
    Q_OBJECT

public:
    ProfessionalsSettingsTab(
        std::optional<QString> accessTab, std::optional<QString> memberId, QWidget* parent = nullptr);

    // The access page shown now, or null while the card is.
    QWidget* accessPage() const { return m_shownAccess.value_or(false) ? m_content : nullptr; }

private:
    void choose();
    QWidget* buildCard();

    std::optional<QString> m_accessTab;
    std::optional<QString> m_memberId;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    std::optional<bool> m_shownAccess;
    std::optional<bool> m_shownAdmin;
};

} // namespace oravela
