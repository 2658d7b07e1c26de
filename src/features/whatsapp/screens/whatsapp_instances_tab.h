#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppCreateButton;
class WhatsAppConfigState;
class WhatsAppInstanceActions;
class WhatsAppTintedBox;

// The "Conexão" sub-tab: the unit the session works in, the hint while a number is not connected, and one
// card per number with the buttons its state offers. Drawn again from the state whenever it changes.
class WhatsAppInstancesTab : public QWidget
{
    Q_OBJECT

public:
    WhatsAppInstancesTab(WhatsAppConfigState& state, WhatsAppInstanceActions& actions, QWidget* parent = nullptr);

    void redraw();
    QLabel* hint() const { return m_hintText; }

private:
    struct CardsShown
    {
        JsonList instances;
        std::optional<QString> busyInstanceId;
        bool canWrite = false;
        bool canDelete = false;
        bool evolutionConfigured = false;
        bool operator==(const CardsShown&) const = default;
    };

    void rebuildCards(bool canWrite, bool canDelete);

    WhatsAppConfigState& m_state;
    WhatsAppInstanceActions& m_actions;
    AppBadge* m_unitBadge = nullptr;
    WhatsAppTintedBox* m_hint = nullptr;
    QLabel* m_hintText = nullptr;
    AppCreateButton* m_create = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    std::optional<CardsShown> m_shown;
};

} // namespace oravela
