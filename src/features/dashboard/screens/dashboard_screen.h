#pragma once

#include "core/state/load_state.h"
#include "core/widgets/page/page_status.h"
#include "features/dashboard/services/dashboard_loader.h"
#include "features/dashboard/widgets/dashboard_chart_card.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class AppointmentActionHost;
class BeforeFirstFrame;
class PageHeader;
class PageScaffold;
struct DashboardGridView;

// The home page: the clinic's key figures, today's appointments, alerts, shortcuts, charts and plans in
// their final stretch, in the user's layout; campaigns and the first steps or a tip above them. Loads are
// tickets of one LoadState, so a load begun before a unit change never shows the other unit's figures.
class DashboardScreen final : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    explicit DashboardScreen(QWidget* parent);
    ~DashboardScreen() override;

    void load();
    const LoadState<DashboardData>& state() const { return m_state; }
    // The offered card ids of what is held, in catalogue order.
    QStringList offeredCards() const;

Q_SIGNALS:
    // The body has been built from a finished load and the stored layout: what the page shows is all there.
    void contentShown();

private:
    void buildHeader();
    void showSubtitle();
    void redraw();
    void followSession();
    PageStatus pageStatus() const;
    void showStatus(PageStatus status);
    void redrawHeaderActions();
    void rebuildBody();
    QScrollArea* pageScrollArea() const;
    QScrollArea* reservePageScrollBar();
    void fillBody();
    // What the page's first frame shows of the card grid about to be put under the body's other cards.
    DashboardGridView gridFirstView() const;
    // Keeps the keyboard on the handle of the block holding `id` through the grids built next.
    void keepKeyboardOn(const QString& id);
    void onLoaded(std::exception_ptr error);
    void releaseStartAfterFrame();
    void reloadAlerts();
    void maybeShowWhatsNew();
    void showWhatsNew(const JsonList& campaigns);
    void navigate(const QString& route);
    void skipGettingStarted(const QString& key);
    QWidget* buildCard(const QString& id, bool fillHeight, QWidget* parent);
    QWidget* buildKpiCard(const QString& id, QWidget* parent);
    QWidget* buildCommercialCard(QWidget* parent);
    QWidget* buildAppointmentsCard(bool fillHeight, QWidget* parent);
    QWidget* buildSlotCard(QWidget* parent);
    bool moduleOn(const QString& module) const;
    bool canCreatePatient() const;

    LoadState<DashboardData> m_state;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    AppIconButton* m_whatsNewButton = nullptr;
    AppIconButton* m_editButton = nullptr;
    AppIconButton* m_refreshButton = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    AppointmentActionHost* m_actions = nullptr;
    // Until the page's first frame: the loading placeholder waits for it.
    QPointer<BeforeFirstFrame> m_firstFrame;
    // The signed-in user the body was built for: the cards, shortcuts and tips it offers are read from it.
    std::optional<QJsonObject> m_drawnUser;
    QSet<QString> m_skipped;
    // Banners dismissed on this visit stay away while the page redraws.
    QSet<QString> m_dismissedBanners;
    QString m_appointmentsFilter;
    std::optional<QString> m_alertSector;
    QHash<QString, DashboardChartChoice> m_chartChoices;
    quint64 m_alertsTicket = 0;
    bool m_whatsNewShown = false;
    bool m_rebuildQueued = false;
    bool m_gridDrawn = false;
    // The card of the block just moved by keys: its handle keeps the keyboard in the grids built next.
    QString m_keyboardOnCard;
    bool m_keyboardWatched = false;
};

} // namespace oravela
