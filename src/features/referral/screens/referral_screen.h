#pragma once

#include "core/state/load_state.h"
#include "core/widgets/page/page_status.h"

#include <QJsonObject>
#include <QWidget>

#include <exception>

class QLabel;

namespace oravela {

class AppBadge;
class AppIconButton;
class KpiCard;
class PageScaffold;

// "Indicações": the clinic's referral code and sign-up link to copy or send by WhatsApp, the sign-ups and
// conversions counted for it, and how the programme works.
class ReferralScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ReferralScreen(QWidget* parent = nullptr);

    void load();
    PageStatus pageStatus() const;
    QString code() const;
    QString signupLink() const;
    void copyCode();
    void copyLink();
    void sendByWhatsApp();

private:
    void build();
    QWidget* buildContent();
    QWidget* linkCard(const QString& title, QLabel*& value, void (ReferralScreen::*copy)());
    QWidget* howItWorks();
    void redraw();

    LoadState<QJsonObject> m_state;
    PageScaffold* m_scaffold = nullptr;
    AppBadge* m_active = nullptr;
    AppIconButton* m_refresh = nullptr;
    KpiCard* m_signups = nullptr;
    KpiCard* m_conversions = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_link = nullptr;
};

} // namespace oravela
