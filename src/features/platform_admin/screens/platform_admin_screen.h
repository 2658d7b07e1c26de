#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/time/app_clock.h"
#include "core/widgets/page/page_status.h"
#include "features/platform_admin/models/platform_tenants.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

class QScrollArea;

namespace oravela {

class PageScaffold;
class PlatformTenantRow;

// The staff's console: every client clinic with its owner, last activity, who is online and how many users,
// searched and sorted, refreshed every 45 s. An avatar enters the clinic as that user; a row opens the
// clinic's users.
class PlatformAdminScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PlatformAdminScreen(QWidget* parent = nullptr);
    ~PlatformAdminScreen() override;

    void load();
    PageStatus pageStatus() const;
    QLineEdit* searchField() const { return m_search; }
    QList<PlatformTenantRow*> rows() const;
    void sortBy(PlatformTenantColumn column);
    const QString& enteringId() const { return m_entering; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTableHeight();
    void build();
    QWidget* buildColumnHeader();
    void redraw();
    void redrawRows();
    JsonList shownTenants() const;
    void enterFromRow(const QJsonObject& tenant, const QJsonObject& user);

    LoadState<JsonList> m_state;
    QString m_error;
    std::optional<PlatformTenantColumn> m_sort;
    bool m_ascending = true;
    QString m_entering;
    std::unique_ptr<ClockTimer> m_refresh;
    PageScaffold* m_scaffold = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_headers;
    QWidget* m_list = nullptr;
    // The table scrolls sideways inside the page when the page is narrower than its columns.
    QScrollArea* m_sideways = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QList<PlatformTenantRow*> m_rows;
};

} // namespace oravela
