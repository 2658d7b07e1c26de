#pragma once

#include "core/widgets/data/app_surface_card.h"

class QLabel;

namespace oravela {

class AppIconButton;

// A value the clinic pastes into an ad platform (a webhook address, a key) with its copy button. A secret
// shows dots until revealed.
class MetaLeadsValueCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    // `copied` names the value in the notice ("Webhook Google" → "Webhook Google copiado").
    MetaLeadsValueCard(
        const QString& title, const QString& value, const QString& copied, bool secret, QWidget* parent = nullptr);

    QString shownText() const;
    AppIconButton* revealButton() const { return m_reveal; }
    AppIconButton* copyButton() const { return m_copy; }

private:
    void showValue();

    QString m_value;
    QString m_copied;
    bool m_secret;
    bool m_revealed = false;
    QLabel* m_text;
    AppIconButton* m_reveal = nullptr;
    AppIconButton* m_copy;
};

} // namespace oravela
