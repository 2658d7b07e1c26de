#pragma once

#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QStackedWidget;

namespace oravela {

class AppCreateButton;
class PageHeader;

// The patient's certificates, declarations and reports ("Atestados"): the list, the PDF the service
// renders, and for those allowed, writing, changing and deleting them.
class PatientCertificatesPanel : public QWidget
{
    Q_OBJECT

public:
    PatientCertificatesPanel(QString patientId, bool canEdit, QWidget* parent = nullptr);

    const JsonList& certificates() const { return m_certificates; }
    bool isLoading() const { return m_loading; }

    // Reloads the list; a newer load supersedes an older one still running.
    QCoro::Task<> load();

private:
    void redraw();
    void showHeaderActions();
    QWidget* buildRow(const QJsonObject& certificate);
    void openMenu(const QJsonObject& certificate, QWidget* anchor);
    void preview(const QJsonObject& certificate);
    QCoro::Task<> edit(std::optional<QJsonObject> certificate);
    QCoro::Task<> remove(QJsonObject certificate);

    QString m_patientId;
    bool m_canEdit;
    JsonList m_certificates;
    bool m_loading = true;
    bool m_loadFailed = false;
    int m_generation = 0;
    PageHeader* m_header = nullptr;
    AppCreateButton* m_create = nullptr;
    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace oravela
