#pragma once

#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class CountBadge;
class ErrorState;

// "Modelos de registro": the clinic's record templates (and the built-in anamnesis, which cannot change),
// created, edited and deleted here and offered by the note composer's "Inserir modelo".
class RecordTemplatesTab : public QWidget
{
    Q_OBJECT

public:
    explicit RecordTemplatesTab(QWidget* parent = nullptr);

    const JsonList& templates() const { return m_templates; }
    bool isLoading() const { return m_loading; }
    QCoro::Task<> openForm(QJsonObject listed);
    QCoro::Task<> remove(QJsonObject listed);

private:
    QCoro::Task<> load();
    void showList();
    QWidget* templateRow(const QJsonObject& item, bool builtIn);

    JsonList m_templates;
    bool m_loading = false;
    // Only the newest read of the list is shown.
    quint64 m_loadTicket = 0;
    CountBadge* m_count;
    QStackedWidget* m_pages;
    ErrorState* m_error;
    QVBoxLayout* m_rows;
};

} // namespace oravela
