#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QScrollArea;

namespace oravela {

// The campaigns of the "banner" format at the top of the dashboard; a dismissed one goes at once and the
// service is told (a failure changes nothing on screen).
class CampaignBannerHost final : public QWidget
{
    Q_OBJECT

public:
    // `dismissed`: the ids the page's earlier hosts dismissed; `onDismissed` tells the page of each new one, so a
    // redrawn page does not bring a dismissed banner back.
    CampaignBannerHost(const JsonList& campaigns, QSet<QString> dismissed,
        std::function<void(const QString& id)> onDismissed, QWidget* parent);

private:
    void rebuild();
    void dismiss(const QString& id);

    JsonList m_campaigns;
    QSet<QString> m_dismissed;
    std::function<void(const QString&)> m_onDismissed;
};

// The dashboard's news campaigns in one dialog (not the update module's changelog): each can be dismissed
// or followed; closing dismisses nothing, and "Entendi" tells the caller they were seen.
class DashboardWhatsNewDialog final : public AppDialog
{
    Q_OBJECT

public:
    static constexpr const char* dialogKey = "dashboardWhatsNew";

    DashboardWhatsNewDialog(QWidget* context, const JsonList& campaigns);

    // Answers true when the user acknowledged the news with "Entendi".
    static QCoro::Task<bool> show(QWidget* context, JsonList campaigns);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The tiles' texts are measured again once styled and whenever the list lays itself out anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // As tall as the tiles need at the dialog's width, up to its cap.
    void fitTiles();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_tiles = nullptr;
    int m_rest = 0;
};

// Tells the service a campaign was dismissed, without waiting; a failure is ignored.
void dismissDashboardCampaign(QObject* owner, const QString& id);
// Opens a campaign's call to action only through the service-link check.
void openCampaignLink(const QString& url);

} // namespace oravela
