#pragma once

#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// The hub's "Cadastros repetidos": the groups of records the service takes for one person, each other
// record merged into the group's first one through the merge dialog.
class DuplicatePatientsPanel : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<QCoro::Task<>()>;

    explicit DuplicatePatientsPanel(Changed onPatientsChanged, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const JsonList& groups() const { return m_groups; }
    static QString reasonLabel(const QString& reason);
    static QString countLine(qint64 total, qsizetype listed);
    static QString details(const QJsonObject& patient);

    void merge(const QJsonObject& staying, const QJsonObject& source);

private:
    void load();
    void redraw();
    QWidget* groupCard(const QJsonObject& group);

    Changed m_onPatientsChanged;
    bool m_loading = true;
    bool m_failed = false;
    qint64 m_total = 0;
    JsonList m_groups;
    QLabel* m_count = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_retry = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace oravela
