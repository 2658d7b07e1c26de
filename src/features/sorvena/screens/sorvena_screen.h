#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/page/page_status.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppCreateButton;
class AppTabChip;
class AppTabChipBar;
class PageScaffold;
class SorvenaRequestCard;

// What one load of the page brings: the network's catalogue and the requests of a tab.
struct SorvenaPageData
{
    QJsonObject catalogue;
    JsonList requests;
};

// The partner network: the requests to take, the clinic's own and the accepted ones, the partner clinics,
// the actions on a request and the new-request dialog. The catalogue is read once per visit.
class SorvenaScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SorvenaScreen(QWidget* parent = nullptr);

    const QString& box() const { return m_box; }
    void select(const QString& box);
    void setMyCity(bool myCity);
    void load();
    const QSet<QString>& runningIds() const { return m_running; }
    QString emptyMessage() const;
    PageStatus pageStatus() const;
    // The request cards shown, in the list's order.
    QList<SorvenaRequestCard*> cards() const;

private:
    void build();
    QWidget* buildToolbar();
    void loaded(std::exception_ptr error);
    void redraw();
    void redrawToolbar();
    void redrawList();
    void redrawBusy();
    void rebuildEmptyState();
    void act(const QJsonObject& request, const QString& action);
    void runAction(const QJsonObject& request, const QString& action);
    void rate(const QJsonObject& request);
    void openExam(const QJsonObject& request, const QString& attachmentId);
    void create();
    QString myCity() const;

    QString m_box = QStringLiteral("available");
    bool m_myCity = false;
    std::optional<QJsonObject> m_catalogue;
    JsonList m_requests;
    LoadState<SorvenaPageData> m_state;
    QString m_errorText;
    QSet<QString> m_running;
    QString m_shownEmptyFor;

    PageScaffold* m_scaffold = nullptr;
    AppCreateButton* m_create = nullptr;
    AppTabChipBar* m_tabs = nullptr;
    QLabel* m_blocked = nullptr;
    AppTabChip* m_cityChip = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
};

} // namespace oravela
