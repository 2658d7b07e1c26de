#pragma once

#include "core/json/json_read.h"
#include "features/whatsapp/models/whatsapp_dispatch_rules.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class EmptyState;
class ErrorState;
class WhatsAppSectionPages;

// Which of the clinic's numbers sends each kind of automatic message: the default route and one route per
// purpose the service lists. Each choice is saved at once, one route per request, every select locked
// meanwhile; a refused save puts the route back. A failed load shows the error with a retry and offers no
// select (a guess would read as a choice).
class WhatsAppDispatchRoutesSection : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsAppDispatchRoutesSection(JsonList instances, QWidget* parent = nullptr);
    ~WhatsAppDispatchRoutesSection() override;

    void setInstances(JsonList instances);
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool hasLoaded() const { return m_loaded; }
    const WhatsAppDispatchRoutes& routes() const { return m_routes; }
    // The select of a route key ("default" or a purpose's key).
    AppSelectField* select(const QString& key) const;
    ErrorState* errorState() const;

    QCoro::Task<> load();
    QCoro::Task<> save(QString key, std::optional<QString> value);

private:
    void redraw();
    void rebuildSelects();
    void showValues();
    std::optional<QString> routeOf(const QString& key) const;

    JsonList m_instances;
    JsonList m_purposes;
    WhatsAppDispatchRoutes m_routes;
    bool m_loading = true;
    bool m_loaded = false;
    bool m_saving = false;
    WhatsAppSectionPages* m_pages = nullptr;
    EmptyState* m_noNumbers = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_selectColumn = nullptr;
    QList<std::pair<QString, AppSelectField*>> m_selects;
};

} // namespace oravela
